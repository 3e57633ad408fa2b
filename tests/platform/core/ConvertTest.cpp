/*
 * Pins down how text becomes numbers and back, including the forms that are refused. Floats take
 * their separator from the Locale in force, which LocaleOverride replaces until its scope ends.
 * Rounding, whole and partial regex matches and seeded random numbers have short checks of their
 * own.
 */
#include <gtest/gtest.h>

#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Locale.h"

using namespace core;

TEST(Convert, StrToIntForms)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},          {"  12", 12},      {"-7", -7},           {"+7", 7},
        {"$1F", 31},       {"0x1f", 31},      {"0XFF", 255},        {"$FFFFFFFF", -1},
        {"-$10", -16},     {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
    };
    // Hex may fill all 32 bits and is then read as a signed pattern, so $FFFFFFFF gives -1,
    // whereas decimal 2147483648 is refused below.
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    for (const char* bad : {"", " ", "12 ", "1.5", "abc", "2147483648", "$", "0x", "$1G", "--1"})
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
    // A bare x is a hex prefix too, so this is 1 and not the default.
    EXPECT_EQ(StrToIntDef("x1", -1000), 1);
    EXPECT_EQ(StrToIntDef("abc", -1000), -1000);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    int pos;
    EXPECT_EQ(Val("123", pos), 123);
    EXPECT_EQ(pos, 0);
    Val("12a", pos);
    // The position of the first bad character counted from 1, which leaves 0 free to mean success.
    EXPECT_EQ(pos, 3);
}

TEST(Convert, FloatsFollowTheLocale)
{
    EXPECT_EQ(StrToFloat(" 1,5 "), 1.5);
    EXPECT_EQ(StrToFloat("-1,5E3"), -1500);
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_THROW(StrToFloat("1 000"), EConvertError);
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},          {0.1, "0,1"},   {-2.5, "-2,5"},   {1e20, "1E20"},
        {1.5e-7, "1,5E-7"}, {0.0001, "0,0001"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},    {1.0 / 3, "0,333333333333333"},
    };
    // Up to 15 significant digits: 123456789012345 is still written out, while 1e15 needs a 16th
    // and turns to the exponent form.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.v), c.text) << c.v;
    Locale dot;
    dot.decimalSeparator = '.';
    LocaleOverride o(dot);
    EXPECT_EQ(StrToFloat("1.5"), 1.5);
    EXPECT_EQ(FloatToStr(0.25), "0.25");
}

TEST(Convert, RoundToUsesThe4999Threshold)
{
    struct Case {
        double v;
        int digits;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},  {2.67499, 2, 2.67}, {1.005, 2, 1.01}, {-1.5, 0, -2},
        {0.4999, 0, 1},    {0.49985, 0, 0},    {1234.5, -1, 1230}, {1235, -1, 1240},
        {1250, -2, 1300},  {1249.99, -2, 1200}, {0.1234567891234, 12, 0.123456789},
        {123456, -7, 120000},
    };
    // The scaled fraction rounds away from zero from .4999 up: 2.67499 scales to 267.499 and stays
    // 267, while 0.4999 becomes 1. The digits are limited as well: 12 gives the result of 9, and
    // -7 that of -4, so 123456 becomes 120000.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundTo(c.v, c.digits), c.expected) << c.v << " " << c.digits;
}

#include "core/Random.h"
#include "core/Regex.h"

TEST(Regex, WholeMatchInPerlSyntax)
{
    const Regex mail("[\\w.+-]+@[\\w-]+(\\.[\\w-]+)+");
    EXPECT_TRUE(mail.matches("jan.kowalski@example.pl"));
    EXPECT_FALSE(mail.matches("to: jan@example.pl"));
    EXPECT_TRUE(mail.search("to: jan@example.pl"));
    EXPECT_TRUE(RegexMatch("+48 600 100 200", "\\+?[0-9 ]{9,15}"));
    EXPECT_THROW(Regex("(unclosed"), EConvertError);
}

TEST(Random, RepeatableFromASeed)
{
    Random a(7), b(7);
    for (int i = 0; i < 5; ++i) {
        const int v = a.next(100);
        EXPECT_EQ(v, b.next(100));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 100);
    }
}
