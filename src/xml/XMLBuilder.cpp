/*
 * Reads XML through the Xerces SAX parser and returns the root element held by the factory. Each
 * of the three entry points for files and text makes a XercesMan, wraps its input as an input
 * source and hands it to parse(). There the handler, which is given the factory, receives the
 * document's events, while errors gather in one error handler and are raised as a single
 * XMLException once the parser is gone.
 */
#include "xml/XMLBuilder.h"

#include "core/Text.h"
#include "net/NetError.h"
#include "net/UrlFetch.h"
#include "xml/XMLErrorHandler.h"
#include "xml/XMLException.h"
#include "xml/XMLFactory.h"
#include "xml/XMLHandler.h"
#include "xml/XercesText.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUniDefs.hpp>

#include <memory>

namespace xmlLib {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

const char* const kXMLBuilderSource = "source\\xml_builder";

// Documents are read on their own: no DTD, no external entity, no network access. A
// reference to an external entity ends the parse with an error instead of a silent gap.
class RefusingEntityResolver : public xc::EntityResolver {
public:
    explicit RefusingEntityResolver(const XMLHandler& handler) : handler_(handler) {}

    xc::InputSource* resolveEntity(const XMLCh* const /*publicId*/,
                                   const XMLCh* const /*systemId*/) override
    {
        static const XMLCh* const text = u"Odczyt zewnętrznych encji jest wyłączony";
        // With a locator the exception carries the line and column of the reference; without one,
        // parse() records the error at 0, 0.
        if (const xc::Locator* where = handler_.locator())
            throw xc::SAXParseException(text, *where);
        throw xc::SAXException(text);
    }

private:
    const XMLHandler& handler_;
};

const XMLCh* xch(const std::u16string& s)
{
    return s.c_str();
}

// The scheme of a name is the part before its first ':'; only the network schemes the
// parser library knows lead to an address, anything else is a local file.
bool isNetworkName(const std::string& name)
{
    // A drive letter also reads as a scheme: "C:\dane\a.xml" gives "c", which is not in the list,
    // so it stays a local file.
    const auto colon = name.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string scheme = core::LowerCase(name.substr(0, colon));
    return scheme == "http" || scheme == "https" || scheme == "ftp";
}

// For failures before any parsing starts: there is no position in a document yet, so line and
// column are 0.
[[noreturn]] void raiseReadError(const std::string& text)
{
    throw XMLException(XMLErrorHandler::buildMessage(0, 0, text), kXMLBuilderSource, "XMLBuilder::parse",
                       __LINE__);
}

} // namespace

XMLBuilder::XercesMan::XercesMan()
{
    // Initialised once for the process and terminated at its end: the library keeps
    // process-wide state that other readers may share.
    struct Platform {
        Platform() { xc::XMLPlatformUtils::Initialize(); }
        ~Platform() { xc::XMLPlatformUtils::Terminate(); }
    };
    // The first XercesMan constructs this object and later ones find it ready. Termination waits
    // for the end of the process, which is why the destructor of XercesMan does nothing.
    static Platform platform;
}

XMLBuilder::XercesMan::~XercesMan() = default;

XMLBuilder::XMLBuilder(XMLFactory* factory, bool ownsFactory)
    : factory_(factory), ownsFactory_(ownsFactory)
{
}

// The root belongs to the factory, so with an owned factory the tree must not be used after the
// builder is gone.
XMLBuilder::~XMLBuilder()
{
    if (ownsFactory_)
        delete factory_;
}

XMLElement* XMLBuilder::parse(const xc::InputSource& source)
{
    XMLHandler handler(factory_, kMaxDepth);
    XMLErrorHandler errors;
    RefusingEntityResolver resolver(handler);
    xc::SecurityManager security;
    // Entities declared within the document itself can still expand, and nested ones multiply; the
    // limit ends such a parse with an error before it fills the memory.
    security.setEntityExpansionLimit(10000);
    {
        // The parser keeps bare pointers to the handlers, the resolver and the security manager,
        // so they are declared outside this block and outlive it.
        xc::SAXParser parser;
        parser.setValidationScheme(xc::SAXParser::Val_Never);
        // Without namespace processing a prefix is just part of the name, and an undeclared one is
        // no error.
        parser.setDoNamespaces(false);
        parser.setDoSchema(false);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setSecurityManager(&security);
        parser.setEntityResolver(&resolver);
        parser.setDocumentHandler(&handler);
        parser.setErrorHandler(&errors);
        // SAXParseException derives from SAXException and must be caught first, or its position
        // would be lost. The library's own XMLException is a separate type that knows the line but
        // no column, hence the 0.
        try {
            parser.parse(source);
        } catch (const xc::SAXParseException& e) {
            errors.fatalError(e);
        } catch (const xc::SAXException& e) {
            errors.record(0, 0, detail::toUtf8(e.getMessage()));
        } catch (const xc::XMLException& e) {
            errors.record(e.getSrcLine(), 0, detail::toUtf8(e.getMessage()));
        } catch (const xc::OutOfMemoryException&) {
            errors.record(0, 0, "Brak pamięci");
        }
    }
    // Checked even when nothing was thrown, because the parser can report an error to the handler
    // and carry on. The root is taken only after this, so a partly read tree is not returned.
    if (errors.hasError())
        throw XMLException(errors.message(), kXMLBuilderSource, "XMLBuilder::parse", __LINE__);
    return factory_->getRoot();
}

XMLElement* XMLBuilder::parseFile(const std::string& name)
{
    // Must come first: the input sources below already need the initialised library.
    XercesMan platform;
    if (isNetworkName(name)) {
        std::string bytes;
        try {
            bytes = net::fetchUrl(name);
        } catch (const core::Exception& e) {
            raiseReadError(e.message());
        }
        const std::u16string id = detail::toUtf16(name);
        // The last argument leaves the buffer with the caller: the source reads straight from
        // bytes, which must live until parse() returns.
        xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                                     xch(id), false);
        return parse(source);
    }
    const std::u16string path = detail::toUtf16(name);
    std::unique_ptr<xc::LocalFileInputSource> source;
    // The constructor itself can throw on a bad path, outside the catch blocks of parse(), so the
    // error is converted here. The pointer lets the source be made inside the try and used after
    // it.
    try {
        source = std::make_unique<xc::LocalFileInputSource>(xch(path));
    } catch (const xc::XMLException& e) {
        raiseReadError(detail::toUtf8(e.getMessage()));
    }
    return parse(*source);
}

XMLElement* XMLBuilder::parseText(const char* bytes, int length)
{
    XercesMan platform;
    static const std::u16string id = u"xml_builder";
    // Null bytes and a length of zero or less become an empty document, which is not well-formed
    // XML and so ends in an XMLException.
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes ? bytes : ""),
                                 length > 0 ? static_cast<XMLSize_t>(length) : 0, xch(id), false);
    return parse(source);
}

XMLElement* XMLBuilder::parseUtf8Text(std::string_view text)
{
    XercesMan platform;
    static const std::u16string id = u"xml_builder";
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                 xch(id), false);
    // An encoding set on the source overrides the declaration, so text declared as windows-1250 is
    // still read as UTF-8.
    source.setEncoding(xch(u"UTF-8"));
    return parse(source);
}

} // namespace xmlLib
