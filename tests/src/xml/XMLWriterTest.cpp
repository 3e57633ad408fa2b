// The writer's exact text: declaration, line-break modes, empty elements, attributes,
// escaping, and the errors that stop a write.
#include "core/CodePage.h"
#include "xml/XMLElement.h"
#include "xml/XMLEscape.h"
#include "xml/XMLException.h"
#include "xml/XMLHeader.h"
#include "xml/XMLSequence.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"

#include "XmlExceptionMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace xmlLib;

namespace {

// Restores the process-wide line-break mode after a test changed it.
struct LineBreakGuard {
    // Read when the guard is built, so the guard has to stand before the first setLineBreakMode;
    // the destructor puts the mode back even when the test leaves early.
    int saved = XMLElement::getLineBreakMode();
    ~LineBreakGuard() { XMLElement::setLineBreakMode(saved); }
};

} // namespace

TEST(XMLWriter, SequenceWithAttributeAndEmptyChildIsWrittenExactly)
{
    XMLSequence podmiot("Podmiot");
    podmiot.addAttribute(new AttributeInt("id", 5));
    podmiot.addElement(new XMLElement("Adres"));
    // Without content a line break follows the start tag, and the child ends with its own, so the
    // end tag starts a new line.
    EXPECT_EQ(podmiot.ToXML(), "<Podmiot id=\"5\">\r\n<Adres />\r\n</Podmiot>\r\n");
}

TEST(XMLWriter, ContentIsEscapedAndFollowedDirectlyByTheEndTag)
{
    XMLElement message("Message");
    message.setContent("a < b");
    EXPECT_EQ(message.ToXML(), "<Message >a &lt; b</Message>\r\n");
}

TEST(XMLWriter, ContentThenChildrenWithoutLineBreakBetween)
{
    XMLSequence s("s");
    s.setContent("txt");
    s.addElement(new XMLElement("c"));
    // Content suppresses the line break after the start tag, because it would otherwise become
    // part of the text. The child still ends its own line.
    EXPECT_EQ(s.ToXML(), "<s >txt<c />\r\n</s>\r\n");
}

TEST(XMLWriter, DeclarationWithWindows1250AndAllLineBreakModes)
{
    LineBreakGuard guard;
    XMLHeader header("windows-1250");
    struct Case {
        int mode;
        const char* lb;
    };
    // Mode 0 gives CR LF and 1 gives CR; 2 and -7 both give no break at all, so an unexpected
    // number is not an error. The same break ends the declaration and the elements.
    for (const Case& c : {Case{0, "\r\n"}, Case{1, "\r"}, Case{2, ""}, Case{-7, ""}}) {
        XMLElement::setLineBreakMode(c.mode);
        const std::string lb = c.lb;
        EXPECT_EQ(header.toXML(), "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>" + lb);
        XMLSequence root("r");
        root.addElement(new XMLElement("a"));
        EXPECT_EQ(root.ToXML(), "<r >" + lb + "<a />" + lb + "</r>" + lb) << c.mode;
    }
}

TEST(XMLWriter, DeclarationWithoutEncoding)
{
    // An empty encoding drops the whole encoding attribute, while the blank before "?>" stays.
    EXPECT_EQ(XMLHeader("").toXML(), "<?xml version=\"1.0\" ?>\r\n");
}

TEST(XMLWriter, FileBytesAreWindows1250)
{
    XMLSequence root("Adres");
    root.addAttribute(new AttributeStr("miejscowosc", "Łódź"));
    root.setContent("Żółć & ą");
    const std::string text = XMLHeader("windows-1250").toXML() + root.ToXML();
    // The conversion comes last, over the finished text. Escaping has been done by then, so
    // "&amp;" passes through as plain ASCII while each Polish letter becomes one byte, such as Ł
    // to \xA3.
    const std::string bytes = core::toCp1250(text);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n"
        "<Adres miejscowosc=\"\xA3\xF3\x64\x9F\">\xAF\xF3\xB3\xE6 &amp; \xB9</Adres>\r\n";
    EXPECT_EQ(bytes, expected);
}

TEST(XMLWriter, AttributesWithoutValueAreLeftOut)
{
    XMLElement e("e");
    e.addAttribute(new AttributeStr("empty", ""));
    e.addAttribute(new AttributeStr("none"));
    e.addAttribute(new AttributeStr("q", "say \"hi\" & 'bye'"));
    // An attribute's own text ends with a blank, as AttributesTest shows, but the element writes
    // none before "/>" once an attribute has been written.
    EXPECT_EQ(e.ToXML(), "<e q=\"say &quot;hi&quot; &amp; &apos;bye&apos;\"/>\r\n");
    // Only attributes that write nothing: the blank after the name stays.
    XMLElement f("f");
    f.addAttribute(new AttributeStr("empty", ""));
    EXPECT_EQ(f.ToXML(), "<f />\r\n");
}

TEST(XMLWriter, EscapingRoundTripsThroughContent)
{
    XMLElement e("e");
    e.setContent("a&b");
    // The content is kept in escaped form; getContent undoes the escaping on each read.
    EXPECT_EQ(e.getRawContent(), "a&amp;b");
    EXPECT_EQ(e.getContent(), "a&b");
    // The argument is plain text, not markup: these four characters come back as they are and do
    // not turn into "<".
    e.setContent("&lt;");
    EXPECT_EQ(e.getContent(), "&lt;");
    // Unescaping makes a single pass. The "&lt;" produced from "&amp;lt;" is not looked at again,
    // otherwise the result would be "<".
    EXPECT_EQ(unescapeXML("&amp;lt;"), "&lt;");
    // Numeric references, unknown names and a lone "&" are left untouched and raise nothing.
    EXPECT_EQ(unescapeXML("&#65;&unknown;&"), "&#65;&unknown;&");
    EXPECT_EQ(escapeXML("\"&'<>"), "&quot;&amp;&apos;&lt;&gt;");
}

TEST(XMLWriter, ControlCharactersThatXmlCannotCarryBecomeQuestionMarks)
{
    // Tab, CR and LF are kept, while \x01 and \x1f are replaced one for one, so the seven
    // characters stay seven.
    EXPECT_EQ(escapeXML(std::string("a\x01\tb\r\n\x1f", 7)), "a?\tb\r\n?");
}

TEST(XMLWriter, AppendContent)
{
    XMLElement e("e");
    // With true a blank is put before the added text even when the content was empty, hence " x".
    e.appendContent("x", true);
    EXPECT_EQ(e.getContent(), " x");
    e.appendContent("<y", false);
    EXPECT_EQ(e.getContent(), " x<y");
    e.clearContent();
    EXPECT_EQ(e.getContent(), "");
}

TEST(XMLWriter, WriteErrors)
{
    XMLSequence root("root");
    // An empty name is accepted when the element is built and added; the error comes on writing,
    // and names the parent before the colon.
    root.addElement(new XMLElement(""));
    EXPECT_EQ(messageOf([&] { root.ToXML(); }), "Nazwa elementu nie została określona (root:)");

    // The limits 0 and 2 are checked when the sequence is written, so adding the third child
    // raises nothing yet.
    XMLSequence bounded("exceptions", 0, 2);
    for (int i = 0; i < 3; ++i)
        bounded.addElement(new XMLElement("exception"));
    EXPECT_EQ(messageOf([&] { bounded.ToXML(); }), "Liczba elementów jest niepoprawna (exceptions:)");

    XMLElement req("Osoba");
    // The attribute is required and never receives a value, which the element's write reports with
    // the element's name in front.
    req.addAttribute(new AttributeStr("nazwa", true, 0, -1, 'P', nullptr));
    EXPECT_EQ(messageOf([&] { req.ToXML(); }), "Atrybut 'Osoba:nazwa' musi mieć określoną wartość");
}

TEST(XMLWriter, MessageCarriesSourceFunctionAndLine)
{
    XMLElement e("");
    try {
        e.ToXML();
        // Reached only when the write raises nothing; without it the test would pass with no check
        // made.
        FAIL();
    } catch (const XMLException& ex) {
        EXPECT_EQ(ex.sourceFile(), "source\\xml_element");
        EXPECT_EQ(ex.function(), "XMLElement::ToXML");
        // Only the sign is checked, so edits that shift lines in the writer do not break the test.
        EXPECT_GT(ex.line(), 0);
        EXPECT_EQ(ex.className(), "XMLException");
    }
}

TEST(XMLWriter, TransferToolWriterAndBuildingElementMethod)
{
    // The switch and the building method are static and shared by the whole process, so both are
    // set back by hand below.
    XMLElement::setTransferToolWriter(true);
    {
        XMLElement plain("a");
        EXPECT_EQ(plain.ToXML(), "<a/>\r\n");
        // The guard puts method 1 in force as soon as it is built: an element with nothing inside
        // now gets a start and an end tag instead of "<a/>".
        XMLElement::BuildingElementMethodMan guard(1);
        EXPECT_EQ(plain.ToXML(), "<a></a>\r\n");
        XMLElement withEmptyAttr("b");
        withEmptyAttr.addAttribute(new AttributeStr("x", ""));
        // An attribute that writes nothing still leaves its mark: the blank stays after the name,
        // unlike in "<a></a>".
        EXPECT_EQ(withEmptyAttr.ToXML(), "<b ></b>\r\n");
        guard.restore();
        EXPECT_EQ(XMLElement::getBuildingElementMethod(), 0);
        // Set after restore() to show that the guard is spent: its destructor at the end of this
        // block must not put 0 back, so 3 is still in force afterwards.
        XMLElement::setBuildingElementMethod(3);
    }
    EXPECT_EQ(XMLElement::getBuildingElementMethod(), 3);
    XMLElement::setBuildingElementMethod(0);
    XMLElement::setTransferToolWriter(false);
    // Velmora ignores the method.
    XMLElement::BuildingElementMethodMan guard(1);
    EXPECT_EQ(XMLElement("a").ToXML(), "<a />\r\n");
}
