// The serializer helpers: names, counts, contents, truth values, and loading.
#include "core/DateTime.h"
#include "xml/XMLException.h"
#include "xml/XMLSequence.h"
#include "xml/XMLSerializer.h"
#include "xml/attrs/AttributeStr.h"

#include "XmlExceptionMessage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using namespace xmlLib;

namespace {

// A news topic as the feed carries it: a title, a date and a text.
class Topic : public XMLSerializer {
public:
    // The name is what checkName compares and what opens the error messages; the 2 is the tag that
    // getTag() gives back, also on a clone.
    Topic() : XMLSerializer("topic", 2) {}
    // Writes the two attributes and no children, so `when` and `text` are not in the output and
    // fromXML, which demands two children, would reject it. The caller owns the new element.
    XMLElement* toXML() const override
    {
        XMLElement* e = newElement();
        e->addAttribute(makeStrAttribute("title", title));
        e->addAttribute(makeBoolAttribute("important", important));
        return e;
    }
    // The checks come first and in this order: the name, then the kind, then the child count. A
    // failure there leaves the fields as they were, but a bad date or an empty text raises after
    // `title` and `important` have already been replaced.
    void fromXML(XMLElement* element) override
    {
        checkName(element);
        XMLSequence* s = convertToSequence(element);
        // Minimum equal to maximum means exactly two, which is what makes the indexes 0 and 1
        // below valid.
        checkElementsCount(s, 2, 2);
        title = attributeToString(element, "title", "");
        important = attributeToBool(element, "important", false);
        // The children are read by position and their names are not checked, so the date has to
        // stand first and the text second.
        when = contentToDateTime(s->getElement(0));
        text = contentToString(s->getElement(1));
    }
    XMLSerializer* clone() const override { return new Topic(*this); }

    std::string title;
    bool important = false;
    core::TDateTime when = 0;
    std::string text;
};

XMLSequence withChildren(int n)
{
    XMLSequence s("s");
    for (int i = 0; i < n; ++i)
        s.addElement(new XMLElement("c"));
    return s;
}

} // namespace

TEST(XMLSerializer, ChildCountBoundsAndTheirWording)
{
    Topic t;
    struct Case {
        int min, max, children;
        const char* bound;  // nullptr: passes
    };
    // A bound of -1 is switched off: nine children pass {-1, -1}. The limits are inclusive, so
    // four pass {-1, 4} and five do not. The wording depends on which bounds are set, and equal
    // bounds read "równa 2" instead of a range.
    const Case cases[] = {
        {-1, -1, 9, nullptr},
        {-1, 4, 4, nullptr},
        {-1, 4, 5, "niewiększa od 4 (liczba odczytanych elementów: 5)"},
        {3, -1, 2, "niemniejsza od 3 (liczba odczytanych elementów: 2)"},
        {3, 4, 2, "z zakresu od 3 do 4 (liczba odczytanych elementów: 2)"},
        {2, 2, 3, "równa 2 (liczba odczytanych elementów: 3)"},
        {2, 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        XMLSequence s = withChildren(c.children);
        // messageOf turns a raised exception into its text and a normal return into a fixed one,
        // so passing and failing rows can both be compared as strings.
        const std::string m = messageOf([&] { t.checkElementsCount(&s, c.min, c.max); });
        if (c.bound)
            EXPECT_EQ(m, std::string("topic: liczba elementów zagnieżdżonych powinna być ") + c.bound);
        else
            EXPECT_EQ(m, "<no exception>") << c.min << " " << c.max << " " << c.children;
    }
}

TEST(XMLSerializer, NameAndKindChecks)
{
    Topic t;
    XMLElement other("news");
    EXPECT_EQ(messageOf([&] { t.checkName(&other); }),
              "Niepoprawna nazwa elementu XML-owego. Powinno być 'topic', a jest 'news'.");
    // A null element gets its own message here, while convertToSequence below answers null and a
    // plain element with the same text.
    EXPECT_EQ(messageOf([&] { t.checkName(nullptr); }),
              "topic: element XML-owy nie jest określony (NULL)");
    XMLElement plain("topic");
    EXPECT_EQ(messageOf([&] { t.convertToSequence(&plain); }),
              "topic: element XML-owy nie jest typu XMLSequence");
    EXPECT_EQ(messageOf([&] { t.convertToSequence(nullptr); }),
              "topic: element XML-owy nie jest typu XMLSequence");
    // Only the name counts, wherever the element stands.
    XMLSequence parent("feed");
    auto* nested = new XMLElement("topic");
    parent.addElement(nested);
    EXPECT_NO_THROW(t.checkName(nested));
    EXPECT_TRUE(t.isNamed(nested));
    EXPECT_FALSE(t.isNamed(nullptr));
    // The last argument says whether the attribute is required: when it is missing, true raises
    // and false returns nullptr.
    EXPECT_EQ(messageOf([&] { t.getAttribute(&plain, "id", true); }),
              "topic: element nie zawiera atrybutu o nazwie 'id'");
    EXPECT_EQ(t.getAttribute(&plain, "id", false), nullptr);
}

TEST(XMLSerializer, ContentAndTruthValues)
{
    XMLElement blank("Title");
    // Blanks and line breaks alone count as empty content. That is an error without a default, and
    // the default is returned when one is given.
    blank.setContent(" \r\n\t ");
    EXPECT_EQ(messageOf([&] { XMLSerializer::contentToString(&blank); }),
              "Błąd podczas odczytywania elementu 'Title' - treść elementu nie może być pusta");
    EXPECT_EQ(XMLSerializer::contentToString(&blank, "domyślny"), "domyślny");
    blank.setContent("  tekst ");
    EXPECT_EQ(XMLSerializer::contentToString(&blank), "tekst");

    XMLElement date("Date");
    const core::TDateTime moment = core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0);
    // Either separator between date and time is accepted, and white space around the text is
    // dropped before it is parsed.
    for (const char* text : {"2011-03-15T14:05:09", "2011-03-15 14:05:09", " 2011-03-15T14:05:09\r\n"}) {
        date.setContent(text);
        EXPECT_EQ(XMLSerializer::contentToDateTime(&date), moment) << text;
    }
    date.setContent("15 marca");
    EXPECT_EQ(messageOf([&] { XMLSerializer::contentToDateTime(&date); }),
              "Błąd podczas odczytywania elementu 'Date' - treść elementu nie jest datą");
    // Empty content is reported as empty, not as a bad date, so the two causes can be told apart.
    date.setContent("");
    EXPECT_EQ(messageOf([&] { XMLSerializer::contentToDateTime(&date); }),
              "Błąd podczas odczytywania elementu 'Date' - treść elementu nie może być pusta");

    EXPECT_TRUE(XMLSerializer::stringToBool("true"));
    EXPECT_FALSE(XMLSerializer::stringToBool("false"));
    // The comparison is case-sensitive: "true" passes above, "True" raises.
    EXPECT_EQ(messageOf([] { XMLSerializer::stringToBool("True"); }),
              "Wartość 'True' nie jest reprezentacją zmiennej logicznej");

    XMLElement e("e");
    EXPECT_TRUE(XMLSerializer::attributeToBool(&e, "flag", true));
    // An attribute that is present but empty is not a missing one: the default true is not used,
    // and the empty text fails as a truth value. attributeToString likewise returns "" here and
    // "d" only for the name that does not exist.
    e.addAttribute(new AttributeStr("flag", ""));
    EXPECT_EQ(messageOf([&] { XMLSerializer::attributeToBool(&e, "flag", true); }),
              "Wartość '' nie jest reprezentacją zmiennej logicznej");
    EXPECT_EQ(XMLSerializer::attributeToString(&e, "flag", "d"), "");
    EXPECT_EQ(XMLSerializer::attributeToString(&e, "none", "d"), "d");
}

TEST(XMLSerializer, WritesItselfAndTextElements)
{
    Topic t;
    t.title = "Nowości & zmiany";
    t.important = true;
    std::unique_ptr<XMLElement> e(t.toXML());
    EXPECT_EQ(e->ToXML(), "<topic title=\"Nowości &amp; zmiany\" important=\"true\"/>\r\n");
    EXPECT_EQ(makeTextElement("Message", "a<b").ToXML(), "<Message >a&lt;b</Message>\r\n");
    // The copy is reached through the base class, so this shows that the name and the tag both
    // survive cloning.
    std::unique_ptr<XMLSerializer> copy(t.clone());
    EXPECT_EQ(copy->getElementName(), "topic");
    EXPECT_EQ(copy->getTag(), 2);
}

TEST(XMLSerializer, LoadsFromTextAndFile)
{
    const std::string body = "<topic title=\"Zażółć\" important=\"false\">"
                             "<d>2011-03-15T14:05:09</d><t>Gęślą jaźń</t></topic>";
    Topic t;
    t.loadFromText(body, false);
    EXPECT_EQ(t.title, "Zażółć");
    EXPECT_EQ(t.text, "Gęślą jaźń");
    EXPECT_EQ(t.when, core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0));

    Topic u;
    // The declaration names windows-1250, yet the body is the same string as above and its letters
    // come back unchanged: text loaded from memory is not converted by its declared encoding. The
    // file below, whose bytes are windows-1250, is converted.
    u.loadFromText("<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n" + body, true);
    EXPECT_EQ(u.text, "Gęślą jaźń");

    Topic bad;
    // The first text is an element that is never closed, the second is well formed but has the
    // wrong name; both end in the same exception type.
    EXPECT_THROW(bad.loadFromText("<topic>", false), XMLException);
    EXPECT_THROW(bad.loadFromText("<news/>", false), XMLException);

    const char* base = std::getenv("VELMORA_TEST_TMP");
    const auto dir = std::filesystem::path(base ? base : "/tmp") / "xml_serializer";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "topic.xml").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadFromFile opens it. The letter d is written as \x64 because a plain d after
    // \xF3 would be read as one more hex digit of that escape.
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"windows-1250\" ?>\r\n"
           "<topic title=\"\xA3\xF3\x64\x9F\"><d>2011-03-15</d><t>x</t></topic>";
    Topic f;
    f.loadFromFile(path);
    EXPECT_EQ(f.title, "Łódź");
    // A date without a time is accepted and means midnight of that day.
    EXPECT_EQ(f.when, core::EncodeDate(2011, 3, 15));
}
