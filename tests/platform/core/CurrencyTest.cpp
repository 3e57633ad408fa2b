/*
 * Checks a decimal amount held as a 64-bit count of ten-thousandths, which raw exposes: 12,34 is
 * 123400. Parsing, conversion from double and multiplication round halves to the even neighbour,
 * while division by an integer cuts toward zero. Values that don't fit the 64 bits throw in the
 * cases tried here. Parsing takes a comma or a dot, but CurrToStr follows the Locale in force.
 */
#include <gtest/gtest.h>

#include "core/Currency.h"
#include "core/Exception.h"
#include "core/Locale.h"

using core::Currency;

TEST(Currency, ParsesExactDecimalTextWithCommaOrDot)
{
    struct Case {
        const char* text;
        std::int64_t raw;
    } cases[] = {
        {"0", 0},           {"12,34", 123400},     {"12.34", 123400},  {" -0,01 ", -100},
        {"+5", 50000},      {",5", 5000},          {"7,", 70000},      {"1,23455", 12346},
        {"1,23445", 12344}, {"1,234450001", 12345}, {"922337203685477,5807", INT64_MAX},
    };
    // The digits after the fourth decide: 1,23455 is 12345.5 and goes to the even 12346, 1,23445
    // is 12344.5 and goes to 12344, but 1,234450001 lies past the half and gives 12345.
    for (const auto& c : cases)
        EXPECT_EQ(Currency::parse(c.text).raw(), c.raw) << c.text;
}

TEST(Currency, RejectsBadText)
{
    // The last one times 10000 exceeds INT64_MAX, so it is refused for its size, not its form.
    for (const char* bad : {"", " ", "-", "1 000,00", "12a", "1,2,3", "abc", ",", "922337203685478"})
        EXPECT_THROW(Currency::parse(bad), core::EConvertError) << bad;
}

TEST(Currency, PlainTextHasNoThousandsAndNoTrailingZeros)
{
    EXPECT_EQ(Currency::parse("1234567,50").toString(), "1234567,5");
    EXPECT_EQ(Currency::fromInt(10).toString(), "10");
    EXPECT_EQ(Currency::fromRaw(-100).toString(), "-0,01");
    // The lowest raw value has no positive counterpart in 64 bits, so negating it before printing
    // would overflow.
    EXPECT_EQ(Currency::min().toString(), "-922337203685477,5808");
}

TEST(Currency, FromDoubleRoundsHalfToEven)
{
    // 1/32 and 3/32 are exact binary halves of the last place.
    EXPECT_EQ(Currency::fromDouble(0.03125).raw(), 312);
    EXPECT_EQ(Currency::fromDouble(0.09375).raw(), 938);
    EXPECT_EQ(Currency::fromDouble(-0.03125).raw(), -312);
    EXPECT_EQ(Currency::fromDouble(123.45).raw(), 1234500);
    EXPECT_THROW(Currency::fromDouble(1e30), core::ERangeError);
}

TEST(Currency, ArithmeticRoundsAsStated)
{
    const Currency a = Currency::parse("10,0001");
    EXPECT_EQ((a + a).raw(), 200002);
    // Product at 1/10000 half to even: 0.0001 * 0.5 = 0.00005 -> 0; 0.0003 * 0.5 -> 0.0002.
    EXPECT_EQ((Currency::fromRaw(1) * Currency::parse("0,5")).raw(), 0);
    EXPECT_EQ((Currency::fromRaw(3) * Currency::parse("0,5")).raw(), 2);
    // Integer division truncates toward zero.
    EXPECT_EQ((Currency::fromRaw(-7) / 2).raw(), -3);
    EXPECT_EQ((Currency::fromInt(10) / 3).raw(), 33333);
    EXPECT_EQ((Currency::fromInt(1) / Currency::fromInt(8)).raw(), 1250);
    EXPECT_THROW(Currency::fromInt(1) / 0, core::EDivByZero);
    EXPECT_THROW(Currency::max() + Currency::fromRaw(1), core::ERangeError);
    EXPECT_EQ(Currency::parse("-3,5").abs(), Currency::parse("3,5"));
    EXPECT_LT(Currency::parse("-1"), Currency::parse("0,0001"));
}

TEST(Currency, RoundingToPlaces)
{
    // In units of the last kept place these are 212.5 and 213.5, so the even neighbours are 212
    // and 214.
    EXPECT_EQ(Currency::parse("2,125").roundHalfEven(2), Currency::parse("2,12"));
    EXPECT_EQ(Currency::parse("2,135").roundHalfEven(2), Currency::parse("2,14"));
    EXPECT_EQ(Currency::parse("2,125").roundHalfUp(2), Currency::parse("2,13"));
    // Half up works on the magnitude: the negative half moves away from zero, to -2,13 and not
    // -2,12.
    EXPECT_EQ(Currency::parse("-2,125").roundHalfUp(2), Currency::parse("-2,13"));
}

TEST(Currency, FollowsTheLocaleInForce)
{
    core::Locale dot;
    dot.decimalSeparator = '.';
    core::LocaleOverride o(dot);
    EXPECT_EQ(core::CurrToStr(Currency::parse("1,5")), "1.5");
}
