/*
 * Fixes how numbers become text, by picture strings (FormatFloat, FormatCurr) and by named styles
 * (FloatToStrF, CurrToStrF). In a picture the point and comma only mark places; the characters
 * written come from the locale, by default a decimal comma and a space between thousands. Currency
 * values are formatted without passing through double, and their plain pictures take a separate
 * path that is checked against the general one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Locale.h"
#include "core/NumberFormat.h"

using namespace core;

namespace {
struct PictureCase {
    // Up to three parts split by ';' serve positive, negative and zero values. The negative part
    // brings its own sign, so -3 under 0.00;(0.00) gives (3,00). The zero part is chosen after
    // rounding: 0.001 has no digits left at two places and gives zero.
    const char* picture;
    double value;
    const char* text;
};
} // namespace

TEST(NumberFormat, FormatFloatPictures)
{
    // Halves round away from zero on the decimal form of the value: 2.675 gives 2,68 although its
    // double lies slightly below. A result rounded to nothing loses its minus, so -0.001 gives
    // 0,00. A picture with too few places never cuts the integer part: 12345 under 0000 stays
    // 12345.
    const PictureCase cases[] = {
        {"0.00", 12.345, "12,35"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 1.005, "1,01"},
        {"0.00", -0.001, "0,00"},
        {"0.00", -1.5, "-1,50"},
        {"00", 5, "05"},
        {"000", 7.5, "008"},
        {"0000", 12345, "12345"},
        {"00000", 42, "00042"},
        {"#####0000", 12, "0012"},
        {"#####0000", 123456789, "123456789"},
        {"##0.00", 0.5, "0,50"},
        {"##0.0000", 3.14159, "3,1416"},
        {"0.00000000", 0.1, "0,10000000"},
        {"###,###,##0.00", 1234567.891, "1 234 567,89"},
        {"###,###,##0.00", 0, "0,00"},
        {"###,###,##0.00", -1234.5, "-1 234,50"},
        {"#,###,###,##0.00", 999.999, "1 000,00"},
        {"###,###,###,##0.00", 123456789012.34, "123 456 789 012,34"},
        {"###,###,###,###,##0.00", 1e12, "1 000 000 000 000,00"},
        {"###,###,###,###,###,##0.00", 12.3, "12,30"},
        {"############################0.00", 1234567.5, "1234567,50"},
        {"############.00", 0.45, ",45"},
        {"############.00", 12.5, "12,50"},
        {"#########,##0.00;-#########,##0.00;0.00", -1234.5, "-1 234,50"},
        {"#########,##0.00;-#########,##0.00;0.00", 0, "0,00"},
        {"#########,##0.00;-#########,##0.00;0.00", 1234.5, "1 234,50"},
        {"0.00;(0.00)", -3, "(3,00)"},
        {"0.00;(0.00);'zero'", 0.001, "zero"},
        {"0.##", 1, "1"},
        {"0.##", 1.5, "1,5"},
        {"'Kwota: '0.00' zł'", 3, "Kwota: 3,00 zł"},
        {"", 0.1, "0,1"},
        {"#", 0, ""},
        {"0", -0.4, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.picture, c.value), c.text) << c.picture << " " << c.value;
}

TEST(NumberFormat, FormatCurrIsExact)
{
    EXPECT_EQ(FormatCurr("###,###,##0.00", Currency::parse("1234,565")), "1 234,57");
    EXPECT_EQ(FormatCurr("###,###,##0.00", Currency::parse("-1234,565")), "-1 234,57");
    // Near this size neighbouring doubles are 0.125 apart, so a detour through double could not
    // end in ,58.
    EXPECT_EQ(FormatCurr("0.00", Currency::max()), "922337203685477,58");
    EXPECT_EQ(FormatCurr("0.00", Currency::min()), "-922337203685477,58");
    EXPECT_EQ(FormatCurr("", Currency::parse("12,50")), "12,5");
}

// Pictures of digit places, commas and the point are written straight from the currency;
// the same picture with an empty quoted literal ('') goes the general way and must agree.
TEST(NumberFormat, PlainCurrencyPicturesAgreeWithTheGeneralWay)
{
    const char* pictures[] = {"###,###,##0.00", "0.00", "#.##", "0", "#", ",0.0000", "000000.000000",
                              "#,##0", ".00", "0.0#", "##0.000", "0.0000000",
                              "000000000000000000000000.00", "0.0000000000000000000000"};
    std::vector<Currency> values = {Currency::max(), Currency::min(), Currency::fromRaw(0)};
    // Raw values count ten-thousandths, and these sit at rounding edges: 49 is 0.0049 and goes
    // down to 0,00 at two places, while 50 is 0.0050 and goes up to 0,01. 99995 is 9.9995, which
    // carries into a new digit as 10,00.
    for (std::int64_t raw : {1LL, 49LL, 50LL, 51LL, 4999LL, 5000LL, 9999LL, 10000LL, 99995LL, 12345678LL,
                             9999950000LL, 9999949999LL, 123456789012345LL, 500LL, 5LL})
        for (int sign : {1, -1})
            values.push_back(Currency::fromRaw(sign * raw));
    // A sweep from -111,0000 to 110,9889 in steps of 259 raw units, which varies the last digits
    // and crosses zero.
    for (std::int64_t raw = -30000; raw <= 30000; raw += 7)
        values.push_back(Currency::fromRaw(raw * 37));
    // Over 100,000 pairs are compared, so ASSERT stops at the first mismatch instead of reporting
    // each one.
    for (const char* p : pictures)
        for (const Currency& v : values)
            ASSERT_EQ(FormatCurr(p, v), FormatCurr(std::string(p) + "''", v)) << p << " " << v.raw();
    Locale l;
    l.decimalSeparator = '.';
    l.thousandSeparator = ',';
    // A locale passed as the last argument applies to this call alone.
    EXPECT_EQ(FormatCurr("###,###,##0.00", Currency::parse("-1234567,891"), &l), "-1,234,567.89");
}

TEST(NumberFormat, PicturesFollowTheLocale)
{
    Locale l;
    l.decimalSeparator = '.';
    l.thousandSeparator = ',';
    // Calls that pass no locale use this one while o lives; the next test expects the decimal
    // comma again, so the override has to end with the scope.
    LocaleOverride o(l);
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
}

TEST(NumberFormat, FloatToStrF)
{
    EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::Number, 18, 2), "1 234,50");
    EXPECT_EQ(FloatToStrF(0, FloatFormat::Number, 18, 2), "0,00");
    EXPECT_EQ(FloatToStrF(-1234567.125, FloatFormat::Number, 18, 0), "-1 234 567");
    EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::Fixed, 18, 3), "1234,500");
    EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::Currency, 18, 2), "1 234,50 zł");
    EXPECT_EQ(FloatToStrF(-5, FloatFormat::Currency, 18, 2), "-5,00 zł");
    // The precision of 4 significant digits applies first, giving 1.235; the six decimals are then
    // filled with zeros.
    EXPECT_EQ(FloatToStrF(1.23456789, FloatFormat::Fixed, 4, 6), "1,235000");
    // 1e20 has 21 digits before the point, more than the precision of 15, so the fixed style gives
    // way to the exponent form.
    EXPECT_EQ(FloatToStrF(1e20, FloatFormat::Fixed, 15, 2), "1E20");
    // Although 18 digits are asked for, a double is taken to 15: ...123456.78 becomes ...123460
    // and the rest is zeros.
    EXPECT_EQ(FloatToStrF(1234567890123456.78, FloatFormat::Number, 18, 2), "1 234 567 890 123 460,00");
    EXPECT_EQ(FloatToStrF(0.1 + 0.2, FloatFormat::Number, 18, 2), "0,30");
    // Four significant digits turn 1.2345 into 1,235; the last argument is here the number of
    // exponent digits, not decimals.
    EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::Exponent, 4, 2), "1,235E+03");
    EXPECT_EQ(FloatToStrF(0.5, FloatFormat::General, 15, 0), "0,5");
    EXPECT_EQ(CurrToStrF(Currency::parse("-1234,5"), FloatFormat::Currency, 2), "-1 234,50 zł");
}
