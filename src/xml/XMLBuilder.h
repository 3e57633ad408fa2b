#pragma once
// Reads an XML document (a file, an http/https/ftp address or bytes in memory) into the
// element tree through the Xerces-C++ SAX parser. Every parse error becomes XMLException
// with the line and the column. No DTD and no external entity is ever loaded: the only
// network access is reading a document whose name is an http, https or ftp address.
#include <xercesc/util/XercesDefs.hpp>

#include <string>
#include <string_view>

XERCES_CPP_NAMESPACE_BEGIN
class InputSource;
XERCES_CPP_NAMESPACE_END

namespace xmlLib {

class XMLElement;
class XMLFactory;

class XMLBuilder {
public:
    // Makes the parser library ready for use (once per process; later ones do nothing).
    class XercesMan {
    public:
        XercesMan();
        ~XercesMan();
        XercesMan(const XercesMan&) = delete;
        XercesMan& operator=(const XercesMan&) = delete;
    };

    explicit XMLBuilder(XMLFactory* factory, bool ownsFactory = true);
    ~XMLBuilder();
    XMLBuilder(const XMLBuilder&) = delete;
    XMLBuilder& operator=(const XMLBuilder&) = delete;

    // Parses one document; the root belongs to the factory. Call inside a XercesMan.
    XMLElement* parse(const XERCES_CPP_NAMESPACE::InputSource& source);
    // A local path, or an address whose scheme is http, https or ftp.
    XMLElement* parseFile(const std::string& name);
    // Bytes handed to the parser unchanged (buffer "xml_builder"): the encoding comes from
    // the document's own declaration, UTF-8 without one.
    XMLElement* parseText(const char* bytes, int length);
    // A document held in the program's own text (UTF-8): read as UTF-8 whatever encoding
    // its declaration names, since the declaration describes the bytes it was stored in.
    XMLElement* parseUtf8Text(std::string_view text);

    XMLFactory* getFactory() const { return factory_; }

    // Deepest element nesting the reader accepts.
    static constexpr int kMaxDepth = 2000;

private:
    XMLFactory* factory_;
    bool ownsFactory_;
};

} // namespace xmlLib
