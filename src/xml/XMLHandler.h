#pragma once
// The SAX document handler that builds the tree through the factory. Used by XMLBuilder
// only; it brings the parser library's headers with it.
#include <xercesc/sax/HandlerBase.hpp>

namespace xmlLib {

class XMLElement;
class XMLFactory;

class XMLHandler : public XERCES_CPP_NAMESPACE::HandlerBase {
public:
    // maxDepth: deeper nesting ends the parse with the reader's error.
    XMLHandler(XMLFactory* factory, int maxDepth);

    void startDocument() override;
    void endDocument() override;
    void startElement(const XMLCh* const name, XERCES_CPP_NAMESPACE::AttributeList& attributes) override;
    void endElement(const XMLCh* const name) override;
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void setDocumentLocator(const XERCES_CPP_NAMESPACE::Locator* const locator) override;

    XMLElement* current() const { return current_; }
    // Where the parser is in the document; null before the parse starts.
    const XERCES_CPP_NAMESPACE::Locator* locator() const { return locator_; }

private:
    XMLFactory* factory_;
    XMLElement* current_ = nullptr;
    const XERCES_CPP_NAMESPACE::Locator* locator_ = nullptr;
    int depth_ = 0;
    int maxDepth_;
};

} // namespace xmlLib
