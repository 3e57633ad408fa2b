/*
 * Builds the element tree from the parser's callbacks, with the factory creating and keeping the
 * objects. current_ is the element being filled: startElement moves it down, characters adds text
 * to it, and endElement moves it back to the owner. The factory therefore has to set the owner of
 * nested elements.
 */
#include "xml/XMLHandler.h"

#include "xml/AttributeBase.h"
#include "xml/XMLErrorHandler.h"
#include "xml/XMLException.h"
#include "xml/XMLFactory.h"
#include "xml/XMLSequence.h"
#include "xml/XercesText.h"

#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/Locator.hpp>

namespace xmlLib {

XMLHandler::XMLHandler(XMLFactory* factory, int maxDepth) : factory_(factory), maxDepth_(maxDepth)
{
}

void XMLHandler::setDocumentLocator(const XERCES_CPP_NAMESPACE::Locator* const locator)
{
    locator_ = locator;
}

void XMLHandler::startDocument()
{
    // A parse ended by an exception leaves both values behind, and reset() drops the old tree that
    // current_ may still point into.
    current_ = nullptr;
    depth_ = 0;
    factory_->reset();
}

void XMLHandler::endDocument()
{
    current_ = nullptr;
    factory_->endDocument();
}

void XMLHandler::startElement(const XMLCh* const name,
                              XERCES_CPP_NAMESPACE::AttributeList& attributes)
{
    // The tree is walked recursively (writing, copying, deleting), so its depth is bounded.
    if (++depth_ > maxDepth_)
        throw XMLException(
            XMLErrorHandler::buildMessage(locator_ ? locator_->getLineNumber() : 0,
                                          locator_ ? locator_->getColumnNumber() : 0,
                                          "Zbyt głębokie zagnieżdżenie elementów (ponad " +
                                              std::to_string(maxDepth_) + ")"),
            "source\\xml_builder", "XMLBuilder::parse", __LINE__);

    XMLElement* element = factory_->createElement(detail::toUtf8(name), current_);
    if (!element)
        return;
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
        AttributeBase* attribute = factory_->createAttribute(
            element, detail::toUtf8(attributes.getName(i)), detail::toUtf8(attributes.getType(i)));
        if (!attribute)
            continue;
        const std::string value = detail::toUtf8(attributes.getValue(i));
        // An empty value in the document is stored as "no value" instead of being passed to
        // SetValue.
        if (value.empty())
            attribute->setNull();
        else
            attribute->SetValue(value);
    }
    current_ = element;
    current_->clearContent();
}

void XMLHandler::endElement(const XMLCh* const /*name*/)
{
    --depth_;
    if (!current_)
        return;
    const std::string& raw = current_->getRawContent();
    // The line breaks the writer puts after start tags are not content.
    if (!raw.empty() && raw.find_first_not_of("\r\n") == std::string::npos)
        current_->clearContent();
    XMLElement* owner = current_->getOwner();
    // After the root closes there is no owner, so current_ becomes null and later text is ignored.
    current_ = dynamic_cast<XMLSequence*>(owner) ? owner : nullptr;
}

void XMLHandler::characters(const XMLCh* const chars, const XMLSize_t length)
{
    // The parser may deliver one text in several calls, so each piece is appended without a blank.
    // It arrives with entities decoded, and appendContent escapes it again.
    if (current_)
        current_->appendContent(detail::toUtf8(chars, length), false);
}

} // namespace xmlLib
