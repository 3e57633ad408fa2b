/*
 * Pins down how a Variant picks its kind, converts between kinds, compares and is reused in place.
 * Two equalities are kept apart: equals converts between kinds first and may raise, while sameAs
 * also demands the same kind. Number texts use a decimal comma in both directions.
 */
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/Variant.h"

using namespace core;

TEST(Variant, KindsAndConversions)
{
    EXPECT_TRUE(Variant().isNull());
    EXPECT_EQ(Variant(5).type(), VarType::Int);
    EXPECT_EQ(Variant(5LL).type(), VarType::Int64);
    EXPECT_EQ(Variant("x").type(), VarType::String);
    EXPECT_EQ(Variant(true).type(), VarType::Bool);
    EXPECT_EQ(Variant::fromDateTime(1.5).type(), VarType::DateTime);
    EXPECT_EQ(Variant("42").toInt(), 42);
    EXPECT_EQ(Variant("2,5").toDouble(), 2.5);
    EXPECT_EQ(Variant(2.5).toString(), "2,5");
    EXPECT_EQ(Variant(Currency::parse("12,30")).toString(), "12,3");
    EXPECT_EQ(Variant("12,30").toCurrency(), Currency::parse("12,3"));
    // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
    EXPECT_EQ(Variant(2.5).toInt(), 2); // banker's rounding
    EXPECT_EQ(Variant().toString(), "");
    EXPECT_THROW(Variant("abc").toInt(), EConvertError);
    EXPECT_THROW(Variant().toInt(), EConvertError);
    // Five billion does not fit a 32-bit int, so the conversion raises instead of wrapping.
    EXPECT_THROW(Variant(5000000000LL).toInt(), ERangeError);
    const Variant arr(std::vector<Variant>{1, "a"});
    ASSERT_EQ(arr.arrayItems().size(), 2u);
    EXPECT_EQ(arr.arrayItems()[1].toString(), "a");
}

TEST(Variant, TwoEqualities)
{
    EXPECT_TRUE(Variant(80).equals(Variant("80")));
    EXPECT_FALSE(Variant(80).sameAs(Variant("80")));
    // A number against a text compares as numbers: "80" converts and matches, but "P" cannot be
    // converted and raises.
    EXPECT_THROW((void)Variant(80).equals(Variant("P")), EConvertError);
    EXPECT_TRUE(Variant(3).equals(Variant(3.0)));
    EXPECT_TRUE(Variant(Currency::fromInt(0)).equals(Variant(0)));
    EXPECT_FALSE(Variant("a").equals(Variant("A")));
    EXPECT_TRUE(Variant().equals(Variant()));
    EXPECT_FALSE(Variant().equals(Variant(0)));
    EXPECT_TRUE(Variant("x").sameAs(Variant(std::string("x"))));
    EXPECT_FALSE(Variant(1).sameAs(Variant(1.0)));
    EXPECT_TRUE(Variant::fromDateTime(2).sameAs(Variant::fromDateTime(2)));
    // The text is read as a date before comparing.
    EXPECT_TRUE(Variant::fromDateTime(EncodeDate(2011, 3, 15)).equals(Variant("2011-03-15")));
    EXPECT_LT(Variant("2011-03-14").compare(Variant::fromDateTime(EncodeDate(2011, 3, 15))), 0);
}

// A value reused in place (as a dataset's edit buffer reuses its values) holds only what it
// was given last: no text or items of an earlier kind show through.
TEST(Variant, ReusedInPlaceHoldsOnlyItsLastValue)
{
    // Starting from an array makes leftovers visible: after assignString, asking for items has to
    // raise.
    Variant v(std::vector<Variant>{1, "a"});
    v.assignString("Łódź");
    EXPECT_TRUE(v.isString());
    EXPECT_EQ(v.toString(), "Łódź");
    EXPECT_THROW((void)v.arrayItems(), EConvertError);

    v.assignInt(7);
    EXPECT_TRUE(v.sameAs(Variant(7)));
    // stringRef gives the stored text, which is empty for a number, while toString formats the
    // number as "7".
    EXPECT_EQ(v.stringRef(), "");
    EXPECT_EQ(v.toString(), "7");

    v.assignCurrency(Currency::parse("12,34"));
    EXPECT_TRUE(v.sameAs(Variant(Currency::parse("12,34"))));
    v.assignDateTime(EncodeDate(2011, 3, 15));
    EXPECT_TRUE(v.sameAs(Variant::fromDateTime(EncodeDate(2011, 3, 15))));
    v.assignInt64(5000000000LL);
    EXPECT_EQ(v.toInt64(), 5000000000LL);
    v.assignDouble(2.5);
    EXPECT_TRUE(v.sameAs(Variant(2.5)));

    v.assignString("x");
    v.clear();
    EXPECT_TRUE(v.isNull());
    EXPECT_TRUE(v.sameAs(Variant()));
    EXPECT_EQ(v.toString(), "");
    const Variant copy(v);
    EXPECT_TRUE(copy.isNull());
}
