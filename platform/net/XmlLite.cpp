/*
 * Turns an XML document into a tree of nodes with the Xerces SAX2 reader, and escapes text for
 * writing XML. The handler keeps a path of open elements: a start tag adds a node below the last
 * one, character data goes to that node, and an end tag takes it off the path. A refusal thrown in
 * a handler stops the parse, and parseXml turns it, like the Xerces exceptions it catches, into a
 * protocol NetError.
 */
#include "net/XmlLite.h"

#include "core/CodePage.h"
#include "net/NetError.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <memory>

namespace net {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

// Greatest number of elements open at once; a start tag inside 256 open ones is refused. It also
// bounds the recursion when the tree is destroyed.
constexpr int kMaxDepth = 256;

[[noreturn]] void fail(const std::string& why)
{
    throw NetError(NetError::Kind::Protocol, "Nieprawidłowy dokument XML w odpowiedzi serwera: " + why);
}

std::string utf8(const XMLCh* text, std::size_t length)
{
    return core::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

std::string utf8(const XMLCh* text)
{
    return text ? utf8(text, xc::XMLString::stringLen(text)) : std::string();
}

// Raised from the handlers to stop the parse; carries the Polish reason.
struct Refused {
    std::string why;
};

// Builds the node tree; refuses any document type declaration (so no entity but the
// predefined ones and character references is ever expanded) and deep nesting.
class TreeHandler : public xc::DefaultHandler {
public:
    XmlNode root;

    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                      const xc::Attributes& attributes) override
    {
        if (static_cast<int>(path_.size()) >= kMaxDepth)
            throw Refused{"zbyt głębokie zagnieżdżenie elementów"};
        XmlNode* node = &root;
        if (!path_.empty()) {
            // Growing the vector may move finished siblings, but no pointer on the path refers to
            // those.
            path_.back()->children.emplace_back();
            node = &path_.back()->children.back();
        }
        node->name = utf8(qname);
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
            node->attributes.emplace_back(utf8(attributes.getQName(i)), utf8(attributes.getValue(i)));
        path_.push_back(node);
    }

    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { path_.pop_back(); }

    // The parser may deliver one run of text in several pieces, so they are appended. Text around
    // child elements is joined: "<a>x<b/>y</a>" leaves "xy" in a.
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        if (!path_.empty())
            path_.back()->text += utf8(chars, length);
    }

    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        throw Refused{"deklaracje DOCTYPE i encje nie są dopuszczalne"};
    }

    xc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override
    {
        throw Refused{"odczyt zewnętrznych encji jest wyłączony"};
    }

    void warning(const xc::SAXParseException&) override {}
    // Recoverable errors end the parse like fatal ones; only warnings are let through.
    void error(const xc::SAXParseException& e) override { fatalError(e); }
    void fatalError(const xc::SAXParseException& e) override
    {
        throw Refused{utf8(e.getMessage()) + " (wiersz " + std::to_string(e.getLineNumber()) + ", kolumna "
                      + std::to_string(e.getColumnNumber()) + ")"};
    }

private:
    // Pointers stay valid: a node's children only grow while it is the last on the path.
    std::vector<XmlNode*> path_;
};

void initXerces()
{
    // Once for the process; Xerces counts initialisations, so other readers may share it.
    struct Platform {
        Platform() { xc::XMLPlatformUtils::Initialize(); }
        ~Platform() { xc::XMLPlatformUtils::Terminate(); }
    };
    // A function-local static: the first parse initialises Xerces, even with several threads
    // calling, and the matching Terminate runs at process exit.
    static Platform platform;
}

}  // namespace

std::string_view XmlNode::localName() const
{
    std::string_view n = name;
    // "soap:Body" gives "Body"; a name without a colon is returned whole. The view points into
    // name and must not outlive it.
    auto colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Searches direct children only and returns the first match. The pointer refers into this node's
// children, so it is valid only while they stay unchanged.
const XmlNode* XmlNode::child(std::string_view local) const
{
    for (const auto& c : children)
        if (c.localName() == local)
            return &c;
    return nullptr;
}

XmlNode parseXml(std::string_view document)
{
    // Must come before any other Xerces call, including the creation of the reader.
    initXerces();
    TreeHandler handler;
    try {
        std::unique_ptr<xc::SAX2XMLReader> reader(xc::XMLReaderFactory::createXMLReader());
        xc::SecurityManager security;
        security.setEntityExpansionLimit(100);
        reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
        // With namespace processing off, qualified names arrive as written, and localName does the
        // splitting.
        reader->setFeature(xc::XMLUni::fgSAX2CoreNameSpaces, false);
        reader->setFeature(xc::XMLUni::fgXercesSchema, false);
        reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setProperty(xc::XMLUni::fgXercesSecurityManager, &security);
        reader->setContentHandler(&handler);
        // DOCTYPE events reach startDTD only through the lexical handler; without this line the
        // refusal there would not run.
        reader->setLexicalHandler(&handler);
        reader->setEntityResolver(&handler);
        reader->setErrorHandler(&handler);
        // The false flag leaves the buffer with the caller: Xerces reads the document in place and
        // does not free it.
        xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.data()), document.size(),
                                     "answer", false);
        reader->parse(source);
    } catch (const Refused& r) {
        fail(r.why);
    } catch (const xc::SAXException& e) {
        fail(utf8(e.getMessage()));
    } catch (const xc::XMLException& e) {
        fail(utf8(e.getMessage()));
    } catch (const xc::OutOfMemoryException&) {
        fail("brak pamięci");
    }
    if (handler.root.name.empty())
        fail("brak elementu głównego");
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // tree would be copied.
    return std::move(handler.root);
}

std::string escapeXml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\r': out += "&#13;"; break;  // would be normalised away as a raw character
        default:
            // XML 1.0 cannot carry these control characters, not even as references. The test uses
            // the unsigned value because UTF-8 bytes from 0x80 up may be negative as char and
            // would be refused as controls.
            if (u < 0x20 && c != '\t' && c != '\n')
                throw NetError(NetError::Kind::Other, "Tekst zawiera znak sterujący, którego nie można przesłać w XML");
            out += c;
        }
    }
    return out;
}

}  // namespace net
