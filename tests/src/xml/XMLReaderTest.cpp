// The reader: what the writer writes reads back to the same tree; malformed input ends in
// the Polish message with line and column; no DTD, external entity or network access
// unless the document itself is named by an address.
#include "core/CodePage.h"
#include "LocalHttpServer.h"
#include "xml/XMLBuilder.h"
#include "xml/XMLErrorHandler.h"
#include "xml/XMLException.h"
#include "xml/XMLFactorySimple.h"
#include "xml/XMLHeader.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeDateTime.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"

#include <gtest/gtest.h>
#include <xercesc/sax/SAXParseException.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace xmlLib;

namespace {

// Puts the XML reader through round trips, malformed input and documents that refer to outside
// resources. Each test gives an XMLBuilder a new factory and parses bytes, UTF-8 text or a file.
// parseError turns the XMLException into its message for comparison and lets other exception types
// through, so an error of the wrong kind fails the test. The parsed tree belongs to the builder's
// side: no test deletes it, and it is used while the builder lives and before the next parse
// replaces it. A local HTTP server shows whether an address was requested.
std::string parseError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const XMLException& e) {
        return e.message();
    }
    return "<no exception>";
}

// Same names, contents, attribute names and texts, children, recursively.
::testing::AssertionResult sameTree(const XMLElement* a, const XMLElement* b)
{
    if (!a || !b)
        return ::testing::AssertionFailure() << "null element";
    if (a->getName() != b->getName())
        return ::testing::AssertionFailure() << a->getName() << " vs " << b->getName();
    if (a->getContent() != b->getContent())
        return ::testing::AssertionFailure() << a->getPath() << ": content '" << a->getContent()
                                             << "' vs '" << b->getContent() << "'";
    const AttributeList& la = a->getAttributes();
    const AttributeList& lb = b->getAttributes();
    // Attributes are compared as ordered pairs of name and text, so a change of order counts as a
    // difference. Those with an empty text are left out, since the "empty" attribute of the sample
    // tree has no counterpart after reading.
    std::vector<std::pair<std::string, std::string>> va, vb;
    for (int i = 0; i < la.getCount(); ++i)
        if (!la.getAttribute(i)->valueText().empty())
            va.emplace_back(la.getAttribute(i)->getName(), la.getAttribute(i)->valueText());
    for (int i = 0; i < lb.getCount(); ++i)
        if (!lb.getAttribute(i)->valueText().empty())
            vb.emplace_back(lb.getAttribute(i)->getName(), lb.getAttribute(i)->valueText());
    if (va != vb)
        return ::testing::AssertionFailure() << a->getPath() << ": attributes differ";
    auto* sa = dynamic_cast<const XMLSequence*>(a);
    auto* sb = dynamic_cast<const XMLSequence*>(b);
    // A plain element counts as a sequence with no children. The reader builds sequences only, so
    // without this the leaves of the sample tree would not match.
    const int na = sa ? sa->getCount() : 0;
    const int nb = sb ? sb->getCount() : 0;
    if (na != nb)
        return ::testing::AssertionFailure() << a->getPath() << ": " << na << " vs " << nb
                                             << " children";
    for (int i = 0; i < na; ++i) {
        auto r = sameTree(sa->getElement(i), sb->getElement(i));
        // The first difference found below is passed up unchanged, with its own path in the
        // message.
        if (!r)
            return r;
    }
    return ::testing::AssertionSuccess();
}

std::unique_ptr<XMLSequence> sampleTree()
{
    auto root = std::make_unique<XMLSequence>("configuration");
    root->addAttribute(new AttributeStr("version", "3.0"));
    auto* links = new XMLSequence("links");
    root->addElement(links);
    auto* link = new XMLElement("link");
    link->addAttribute(new AttributeInt("id", -12));
    // Holds quotes, angle brackets, an ampersand and Polish letters, so the round trip needs both
    // the escaping and the code page to be right.
    link->addAttribute(new AttributeStr("nazwa", "Baza \"główna\" <Gmina> & 'Łódź'"));
    link->addAttribute(new AttributeDateTime("created", core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0)));
    link->addAttribute(new AttributeStr("empty", ""));
    links->addElement(link);
    auto* text = new XMLElement("Message");
    text->setContent("Zażółć gęślą jaźń: a < b && c > d");
    root->addElement(text);
    root->addElement(new XMLElement("Adres"));
    return root;
}

std::string tempDir(const std::string& name)
{
    const char* base = std::getenv("VELMORA_TEST_TMP");
    std::filesystem::path p = std::filesystem::path(base ? base : "/tmp") / ("xml_reader_" + name);
    // Emptied first, so files of an earlier run are gone; the test for a missing file relies on
    // that.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(XMLReader, WhatTheWriterWritesReadsBackToTheSameTree)
{
    auto root = sampleTree();
    // The bytes must be in the code page that the header declares, because parseText decodes them
    // by that declaration.
    const std::string bytes = core::toCp1250(XMLHeader("windows-1250").toXML() + root->ToXML());
    XMLBuilder builder(new XMLFactorySimple);
    XMLElement* read = builder.parseText(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(sameTree(root.get(), read));
    // Every element read is a sequence, every attribute a text attribute.
    auto* link = read->find("configuration:links:link");
    ASSERT_NE(link, nullptr);
    EXPECT_NE(dynamic_cast<XMLSequence*>(link), nullptr);
    EXPECT_NE(dynamic_cast<AttributeStr*>(link->getAttribute("ID")), nullptr);
    // An attribute path starts with the root's own name.
    EXPECT_EQ(read->getAttribute("links:link:id"), nullptr);
    ASSERT_NE(read->getAttribute("configuration:links:link:id"), nullptr);
    EXPECT_EQ(read->getAttribute("configuration:links:link:id")->asInt(), -12);
    EXPECT_EQ(link->getAttribute("created")->asDateTime(),
              core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0));
    // Written with an empty value, read as an attribute without one.
    EXPECT_EQ(link->getAttribute("empty"), nullptr);
    // Writing the read tree gives the same bytes.
    EXPECT_EQ(core::toCp1250(XMLHeader("windows-1250").toXML() + read->ToXML()), bytes);
}

TEST(XMLReader, FileOnDiskReadsBack)
{
    const std::string dir = tempDir("file");
    auto root = sampleTree();
    const std::string path = dir + "/velmora.xml";
    writeFile(path, core::toCp1250(XMLHeader("windows-1250").toXML() + root->ToXML()));
    XMLBuilder builder(new XMLFactorySimple);
    EXPECT_TRUE(sameTree(root.get(), builder.parseFile(path)));
}

TEST(XMLReader, MalformedDocumentGivesThePolishMessageWithLineAndColumn)
{
    // The wrong closing tag stands in the third line, counting the declaration as the first.
    const std::string doc = "<?xml version=\"1.0\"?>\n<a>\n  <b></c>\n</a>";
    XMLBuilder builder(new XMLFactorySimple);
    const std::string m = parseError([&] { builder.parseText(doc.data(), static_cast<int>(doc.size())); });
    // rfind with position 0 tests whether the message starts with the text. The column number is
    // left open; the next checks only ask for the parser's own text in quotes on a line of its
    // own.
    EXPECT_EQ(m.rfind("Błąd podczas parsowania dokumentu XML\nNumer wiersza: 3\nNumer kolumny: ", 0), 0u) << m;
    EXPECT_NE(m.find("\n'"), std::string::npos) << m;
    EXPECT_EQ(m.back(), '\'');
}

TEST(XMLReader, BadInputsAllEndInTheReadersException)
{
    // The string with the zero byte needs its length of 8 (3 + 1 + 4), or it would end after
    // "<a>". Among the others are two roots, a repeated attribute, an undeclared entity, bytes
    // that are not UTF-8 and a "]]>" in plain text.
    const std::vector<std::string> docs = {
        "", "<", "<a>", "<a></b>", "text only", "<a x='1' x='2'/>", "<a/><b/>",
        "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><a/>", "<a>&undefined;</a>",
        std::string("<a>\0</a>", 8), "<a>\xff\xfe</a>", "<!DOCTYPE a [<!ELEMENT a ANY>]><a>]]></a>",
    };
    for (const auto& doc : docs) {
        // A new builder for each document, so no result can depend on the failure before it.
        XMLBuilder builder(new XMLFactorySimple);
        const std::string m =
            parseError([&] { builder.parseText(doc.data(), static_cast<int>(doc.size())); });
        EXPECT_EQ(m.rfind("Błąd podczas parsowania dokumentu XML\nNumer wiersza: ", 0), 0u)
            << "[" << doc << "] " << m;
    }
}

TEST(XMLReader, MissingFileIsAReadError)
{
    XMLBuilder builder(new XMLFactorySimple);
    // A drive letter is no scheme: such a name is a local file too.
    for (const std::string& name : {tempDir("missing") + "/none.xml", std::string("C:\\none.xml")}) {
        const std::string m = parseError([&] { builder.parseFile(name); });
        EXPECT_EQ(m.rfind("Błąd podczas parsowania dokumentu XML\nNumer wiersza: ", 0), 0u) << m;
    }
}

TEST(XMLReader, SingleByteTextWithoutDeclarationFailsAsUtf8)
{
    // Without a declaration XML is read as UTF-8. In Windows-1250 the Ł is the single byte A3,
    // which cannot start a UTF-8 character.
    const std::string doc = core::toCp1250("<a>Łódź</a>");
    XMLBuilder builder(new XMLFactorySimple);
    EXPECT_NE(parseError([&] { builder.parseText(doc.data(), static_cast<int>(doc.size())); }),
              "<no exception>");
}

TEST(XMLReader, ProgramTextIsReadAsUtf8WhateverItsDeclarationSays)
{
    XMLBuilder builder(new XMLFactorySimple);
    // The literal is UTF-8 although it declares windows-1250. Decoding by the declaration would
    // turn each Polish letter into two wrong characters.
    XMLElement* root =
        builder.parseUtf8Text("<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n<a n=\"Żółw\">Łódź</a>");
    EXPECT_EQ(root->getContent(), "Łódź");
    EXPECT_EQ(root->getAttribute("n")->asString(), "Żółw");
    // Parsed last, because it replaces the tree that root points to.
    EXPECT_EQ(builder.parseUtf8Text("<b>ą</b>")->getContent(), "ą");
}

TEST(XMLReader, ContentRules)
{
    XMLBuilder builder(new XMLFactorySimple);
    // Indentation is kept as the parent's content; only line breaks alone are dropped.
    XMLElement* root = builder.parseUtf8Text("<a>\n  <b/>\n</a>");
    EXPECT_EQ(root->getContent(), "\n  \n");
    root = builder.parseUtf8Text("<a>\r\n<b/>\r\n</a>");
    EXPECT_EQ(root->getContent(), "");
    // Mixed content is joined without separators.
    root = builder.parseUtf8Text("<a>x<b/>y<c/>z</a>");
    EXPECT_EQ(root->getContent(), "xyz");
    // References are resolved; the kept content escapes only the five characters again.
    root = builder.parseUtf8Text("<a>&lt;&#65;&#x142;&amp;lt;</a>");
    EXPECT_EQ(root->getContent(), "<Ał&lt;");
    EXPECT_EQ(root->getRawContent(), "&lt;Ał&amp;lt;");
}

TEST(XMLReader, AttributeNamesDifferingOnlyInCaseRaiseTheDuplicateError)
{
    XMLBuilder builder(new XMLFactorySimple);
    // To XML these are two different names, so the parser accepts them. It is the model's
    // attribute list that ignores case, hence its message without the reader's line and column.
    EXPECT_EQ(parseError([&] { builder.parseUtf8Text("<Osoba Nazwa=\"a\" nazwa=\"b\"/>"); }),
              "Atrybut 'nazwa' już znajduje się na liście (Osoba)");
    // The builder stays usable.
    EXPECT_EQ(builder.parseUtf8Text("<x/>")->getName(), "x");
}

TEST(XMLReader, ASecondParseDropsTheFirstTree)
{
    XMLBuilder builder(new XMLFactorySimple);
    // The returned pointer is not kept, as the next parse drops this tree.
    builder.parseUtf8Text("<first/>");
    EXPECT_EQ(builder.parseUtf8Text("<second/>")->getName(), "second");
    // The factory's root is the same tree that the last parse returned.
    EXPECT_EQ(builder.getFactory()->getRoot()->getName(), "second");
}

TEST(XMLReader, NestingBeyondTheLimitIsRefused)
{
    std::string doc;
    for (int i = 0; i < XMLBuilder::kMaxDepth + 1; ++i)
        doc += "<a>";
    XMLBuilder builder(new XMLFactorySimple);
    const std::string m = parseError([&] { builder.parseUtf8Text(doc); });
    EXPECT_EQ(m.rfind("Błąd podczas parsowania dokumentu XML\nNumer wiersza: 1", 0), 0u) << m;
}

TEST(XMLReader, EntityExpansionIsBounded)
{
    std::string doc = "<!DOCTYPE a [<!ENTITY e0 \"xxxxxxxxxx\">";
    // e0 is ten characters long and each further entity repeats the one before it ten times, so e9
    // would grow to 10 to the power of 10 characters. The lambda builds the ten references, such
    // as "&e0;" for e1.
    for (int i = 1; i < 10; ++i)
        doc += "<!ENTITY e" + std::to_string(i) + " \"" +
               [&] { std::string s; for (int k = 0; k < 10; ++k) s += "&e" + std::to_string(i - 1) + ";"; return s; }() +
               "\">";
    doc += "]><a>&e9;</a>";
    XMLBuilder builder(new XMLFactorySimple);
    EXPECT_NE(parseError([&] { builder.parseUtf8Text(doc); }), "<no exception>");
}

TEST(XMLReader, NoDtdNoExternalEntityNoNetworkForLocalDocuments)
{
    testsupport::LocalHttpServer server;
    const std::string dir = tempDir("xxe");
    const std::string secret = dir + "/secret.txt";
    writeFile(secret, "TAJNE");
    // An external DTD is not loaded at all; the document reads without it.
    const std::string withDtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"" +
                                server.url("/evil.dtd") + "\">\n<a>ok</a>";
    XMLBuilder builder(new XMLFactorySimple);
    // The DTD named here would have to come from the server; the text is read and the request
    // count at the end stays at zero.
    EXPECT_EQ(builder.parseUtf8Text(withDtd)->getContent(), "ok");
    // External entities, from a file or an address, are refused with the reader's error.
    for (const std::string& target : {std::string("file://") + secret, secret, server.url("/evil.ent")}) {
        const std::string doc = "<!DOCTYPE a [<!ENTITY x SYSTEM \"" + target + "\">]>\n<a>&x;</a>";
        const std::string m = parseError([&] { builder.parseUtf8Text(doc); });
        EXPECT_EQ(m.rfind("Błąd podczas parsowania dokumentu XML\nNumer wiersza: 2", 0), 0u) << m;
        // The file exists and can be read, so this shows that its text does not leak into the
        // message either.
        EXPECT_EQ(m.find("TAJNE"), std::string::npos);
        // The same document in a file.
        writeFile(dir + "/doc.xml", doc);
        // Read from disk the document goes in through parseFile, which can also open addresses, so
        // the refusal is checked on that way too.
        EXPECT_NE(parseError([&] { builder.parseFile(dir + "/doc.xml"); }), "<no exception>");
    }
    // External parameter entities too.
    const std::string pe = "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + server.url("/evil.pe") + "\"> %p;]><a/>";
    EXPECT_NE(parseError([&] { builder.parseUtf8Text(pe); }), "<no exception>");
    // Checked last, so that it covers every parse above.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(XMLReader, DocumentNamedByAnAddressIsReadOverTheNetwork)
{
    testsupport::LocalHttpServer server;
    // The body is sent in Windows-1250 and says so in its declaration, which is what the reader
    // decodes it by.
    server.reply("/feed.xml", testsupport::ScriptedReply::text(core::toCp1250(
                                  "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n<news>Wiadomość</news>\r\n")));
    XMLBuilder builder(new XMLFactorySimple);
    EXPECT_EQ(builder.parseFile(server.url("/feed.xml"))->getContent(), "Wiadomość");
    // Replaces the four letters "http" by capitals: the scheme is recognised in either case.
    EXPECT_EQ(builder.parseFile("HTTP" + server.url("/feed.xml").substr(4))->getName(), "news");
    // An address that cannot be read is a read error like any other.
    const std::string m = parseError([&] { builder.parseFile(server.url("/missing.xml")); });
    // There is no document to point into, so line and column are both 0, and the cause follows in
    // quotes.
    EXPECT_EQ(m.rfind("Błąd podczas parsowania dokumentu XML\nNumer wiersza: 0\nNumer kolumny: 0\n'", 0), 0u) << m;
}

TEST(XMLErrorHandler, KeepsTheLastErrorAndIgnoresWarnings)
{
    // Xerces has to be initialised before its exception objects are built. Declared first, it is
    // also destroyed last, after the handler.
    XMLBuilder::XercesMan platform;
    namespace xc = XERCES_CPP_NAMESPACE;
    XMLErrorHandler handler;
    handler.warning(xc::SAXParseException(u"ostrzeżenie", u"", u"", 1, 1));
    EXPECT_FALSE(handler.hasError());
    handler.error(xc::SAXParseException(u"pierwszy", u"", u"", 2, 3));
    handler.fatalError(xc::SAXParseException(u"drugi", u"", u"", 4, 5));
    EXPECT_TRUE(handler.hasError());
    EXPECT_EQ(handler.message(),
              "Błąd podczas parsowania dokumentu XML\nNumer wiersza: 4\nNumer kolumny: 5\n'drugi'");
    // With no text from the parser the quoted last line is left out altogether.
    handler.fatalError(xc::SAXParseException(u"", u"", u"", 7, 8));
    EXPECT_EQ(handler.message(), "Błąd podczas parsowania dokumentu XML\nNumer wiersza: 7\nNumer kolumny: 8");
    handler.resetErrors();
    EXPECT_FALSE(handler.hasError());
    EXPECT_EQ(handler.message(), "");
}
