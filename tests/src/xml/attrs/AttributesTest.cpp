// Typed attributes: text forms, SQL literals, lengths, conversions and their errors.
#include "core/Exception.h"
#include "core/Locale.h"
#include "xml/XMLElement.h"
#include "xml/XMLException.h"
#include "xml/XMLHeader.h"
#include "xml/attrs/AttributeDate.h"
#include "xml/attrs/AttributeDateTime.h"
#include "xml/attrs/AttributeInt.h"
#include "xml/attrs/AttributeStr.h"

#include "../XmlExceptionMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace xmlLib;

namespace {

// The whole part of this value is the day, 40617, and the fraction is the time of day; both are
// used in the expected values below.
const core::TDateTime kMoment = core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0);

} // namespace

TEST(AttributeStr, EmptyValueWritesNothingUnlessRequired)
{
    AttributeStr a("n", "");
    // An empty string counts as a value and still writes nothing. On a required attribute the same
    // string raises on writing; the part before the colon is empty because no element owns the
    // attribute.
    EXPECT_TRUE(a.hasValue());
    EXPECT_EQ(a.toXML(), "");
    AttributeStr r("n", true, 0, -1, 'P', nullptr);
    r.SetValue("");
    EXPECT_EQ(messageOf([&] { r.toXML(); }), "Atrybut ':n' musi mieć określoną wartość");
}

TEST(AttributeStr, TrimModeDecidesWhatBlanksMeasure)
{
    // With mode 'C' three blanks measure nothing, so the attribute has no value and the minimum
    // length of 1 is not even reported. Mode 'P' keeps the blanks and writes them.
    AttributeStr c("n", false, 1, -1, 'C', nullptr);
    c.SetValue("   ");
    EXPECT_FALSE(c.hasValue());
    EXPECT_EQ(c.toXML(), "");
    AttributeStr p("n", false, 1, -1, 'P', nullptr);
    p.SetValue("   ");
    EXPECT_TRUE(p.hasValue());
    EXPECT_EQ(p.toXML(), "n=\"   \" ");
    AttributeStr req("n", true, 1, -1, 'R', nullptr);
    req.SetValue(" ");
    // In mode 'R' a blank on a required attribute is reported as empty, a different message from
    // the one for a missing value.
    EXPECT_EQ(messageOf([&] { req.toXML(); }), "Atrybut ':n' nie może być pusty");
}

TEST(AttributeStr, LengthIsCountedInCharacters)
{
    XMLElement owner("Adres");
    // The raw pointer is kept because the element holds this same object: the error raised through
    // it names its owner, "Adres:kod".
    auto* a = new AttributeStr("kod", false, 0, 6, 'P', nullptr);
    owner.addAttribute(a);
    // Six letters fit the limit of 6 although they take twelve bytes in UTF-8. One more makes 7,
    // and SetValue accepts it: the length is checked on writing.
    a->SetValue("Żółćąę");
    EXPECT_EQ(a->toXML(), "kod=\"Żółćąę\" ");
    a->SetValue("Żółćąęx");
    EXPECT_EQ(messageOf([&] { a->toXML(); }),
              "Atrybut 'Adres:kod' ma nieprawidłową długość (rozmiar: 7, zakres: [ 0, 6 ])");
}

TEST(AttributeStr, SqlLiteralAndConversions)
{
    // The quote inside the value is doubled, and a missing value becomes NULL without quotes.
    EXPECT_EQ(AttributeStr("n", "O'Brien").valueToSQL(), "'O''Brien'");
    EXPECT_EQ(AttributeStr("n").valueToSQL(), "NULL");
    EXPECT_EQ(AttributeStr("n", "5").asInt(), 5);
    // The whole text has to be an integer, so "5.0" is refused and not cut to 5. A missing value
    // raises too, unlike in AttributeInt, where it reads as 0.
    EXPECT_THROW(AttributeStr("n", "5.0").asInt(), core::EConvertError);
    EXPECT_THROW(AttributeStr("n").asInt(), core::EConvertError);
    {
        // "." whatever the regional decimal separator is.
        core::LocaleOverride comma(core::Locale::polish());
        EXPECT_DOUBLE_EQ(AttributeStr("n", "5.5").asFloat(), 5.5);
    }
    // raw() counts ten-thousandths: 12.3456 * 10000 = 123456.
    EXPECT_EQ(AttributeStr("n", "12.3456").asCurrency().raw(), 123456);
    EXPECT_EQ(AttributeStr("n", "2011-03-15T14:05:09").asDateTime(), kMoment);
    EXPECT_EQ(AttributeStr("n", "2011-03-15 14:05:09").asDateTime(), kMoment);
    EXPECT_EQ(AttributeStr("n", "2011-03-15").asDate(), core::EncodeDate(2011, 3, 15));
    // The day is checked against the month; February 30 is refused and does not roll over into
    // March.
    EXPECT_THROW(AttributeStr("n", "2011-02-30").asDate(), core::EConvertError);
    EXPECT_THROW(AttributeStr("n", "jutro").asDateTime(), core::EConvertError);
}

TEST(AttributeInt, SetValueAndBounds)
{
    XMLElement owner("Osoba");
    auto* a = new AttributeInt("id", 7);
    owner.addAttribute(a);
    EXPECT_EQ(a->toXML(), "id=\"7\" ");
    EXPECT_EQ(a->valueToSQL(), "7");
    // Empty text clears the value and raises nothing. From then on the SQL form is NULL and the
    // number reads as 0, so hasValue() is what tells a missing value from a real 0.
    a->SetValue("");
    EXPECT_FALSE(a->hasValue());
    EXPECT_EQ(a->valueToSQL(), "NULL");
    EXPECT_EQ(a->asInt(), 0);
    // Text with a tail is refused as a whole: the leading 12 is not kept, and the attribute stays
    // without a value.
    EXPECT_EQ(messageOf([&] { a->SetValue("12ab"); }),
              "Atrybut 'Osoba:id' - błąd przy próbie zamiany napisu na liczbę (łańcuch znaków: '12ab')");
    EXPECT_FALSE(a->hasValue());
    EXPECT_EQ(a->getValue(), 0);
    a->SetValue("-42");
    EXPECT_EQ(a->valueText(), "-42");
    // -42 * 10000 = -420000 in currency units; as a date the number is taken as a count of days.
    EXPECT_EQ(a->asCurrency().raw(), -420000);
    EXPECT_DOUBLE_EQ(a->asDateTime(), -42.0);
    a->setNull();
    EXPECT_EQ(a->toXML(), "");
}

TEST(AttributeDateTime, WrittenFormReadsBack)
{
    AttributeDateTime a("d", false, nullptr);
    a.SetValue("2011-03-15T14:05:09");
    EXPECT_EQ(a.valueText(), "2011-03-15T14:05:09");
    EXPECT_EQ(a.valueToSQL(), "'2011-03-15T14:05:09'");
    a.SetValue("2011-03-15 14:05:09");
    EXPECT_EQ(a.asDateTime(), kMoment);
    a.SetValue("2011-03-15");
    // A missing time is filled with midnight, so the written form has both parts whatever was read
    // in.
    EXPECT_EQ(a.valueText(), "2011-03-15T00:00:00");
    a.SetValue("");
    EXPECT_FALSE(a.hasValue());
    EXPECT_EQ(a.valueToSQL(), "NULL");
    // A month of 13 has the right shape but is no date. The attribute was cleared just before, and
    // the failed call must not give it a value.
    EXPECT_EQ(messageOf([&] { a.SetValue("2011-13-01"); }),
              "Atrybut ':d' - błąd przy próbie zamiany napisu na datę (łańcuch znaków: '2011-13-01')");
    EXPECT_FALSE(a.hasValue());
    EXPECT_EQ(a.asInt(), 0);
}

TEST(AttributeDateTime, RegionalFormIsAcceptedFirst)
{
    core::Locale german;
    german.dateSeparator = '.';
    german.shortDateFormat = "dd.mm.yyyy";
    // The override has to be in place before SetValue, which reads the regional format while
    // parsing.
    core::LocaleOverride guard(german);
    AttributeDateTime a("d", false, nullptr);
    a.SetValue("15.03.2011 14:05:09");
    EXPECT_EQ(a.asDateTime(), kMoment);
    // The ISO form is still understood under the foreign locale, so written files read back
    // whatever the regional settings are.
    a.SetValue("2011-03-15T14:05:09");
    EXPECT_EQ(a.asDateTime(), kMoment);
}

TEST(AttributeDateTime, NumericGetters)
{
    const core::TDateTime v = kMoment;
    AttributeDateTime a("d", v);
    // 14:05:09 is about 0.587 of a day, so the value is near 40617.587. The result is cut, not
    // rounded, which would give 40618. asDate drops the fraction in the same way, while asCurrency
    // keeps it.
    EXPECT_EQ(a.asInt(), 40617);
    EXPECT_DOUBLE_EQ(a.asDate(), 40617.0);
    EXPECT_EQ(a.asCurrency(), core::Currency::fromDouble(v));
}

TEST(AttributeDate, WritesTheDateAloneButKeepsTheTime)
{
    AttributeDate a("d", kMoment);
    EXPECT_EQ(a.valueText(), "2011-03-15");
    EXPECT_EQ(a.valueToSQL(), "'2011-03-15'");
    // The time is left out of the text and SQL forms only; the stored value keeps it.
    EXPECT_EQ(a.asDateTime(), kMoment);
    // The clone is used through the base class and still writes the date alone, so it has kept its
    // own type and has not become a date with time. The caller owns it.
    std::unique_ptr<AttributeBase> copy(a.clone());
    EXPECT_EQ(copy->valueText(), "2011-03-15");
}

TEST(XMLHeader, VersionIsRequired)
{
    XMLHeader h("windows-1250");
    // version() gives access to the header's own attribute, so clearing it here changes what toXML
    // writes. Unlike an empty encoding, which is simply left out, a missing version stops the
    // write.
    h.version().setNull();
    EXPECT_EQ(messageOf([&] { h.toXML(); }), "Atrybut ':version' musi mieć określoną wartość");
}
