// Rounding, percentages, padding, month names, dates and fractions.
#include "core/DateTime.h"
#include "utils/SaveRestMan.h"
#include "utils/Ulamek.h"
#include "utils/Varia.h"

#include <gtest/gtest.h>

using namespace varia;

TEST(Varia, RoundToTable)
{
    const std::tuple<double, int, double> cases[] = {
        {2.675, 2, 2.68},    {2.67499, 2, 2.67}, {1.005, 2, 1.01},   {-1.5, 0, -2},
        {0.4999, 0, 1},      {0.49985, 0, 0},    {1234.5, -1, 1230}, {1235, -1, 1240},
        {1250, -2, 1300},    {1249.99, -2, 1200}, {-2.675, 2, -2.68}, {0, 2, 0},
        {1.23456789012, 12, 1.234567890}, {123456, -7, 120000},
    };
    for (const auto& [value, digits, expected] : cases)
        EXPECT_DOUBLE_EQ(roundTo(value, digits), expected) << value << " " << digits;
}

TEST(Varia, PercentPart)
{
    EXPECT_DOUBLE_EQ(percentPart(123, 23, false, 2), 23);
    EXPECT_DOUBLE_EQ(percentPart(200, 10, true, 2), 20);
    EXPECT_DOUBLE_EQ(percentPart(200, 0, true, 2), 0);
    EXPECT_DOUBLE_EQ(percentPart(200, -5, false, 2), 0);
}

TEST(Varia, PaddingAndMonthNames)
{
    EXPECT_EQ(padRight("abc", 5, '.'), "abc..");
    EXPECT_EQ(padLeft("abc", 5, '0'), "00abc");
    EXPECT_EQ(padLeft("abcdef", 3, '0'), "abc");
    EXPECT_EQ(padRight("abcdef", 3, '0'), "abc");
    EXPECT_EQ(padRight("abc", 0, '.'), "");
    EXPECT_EQ(padLeft("abc", -1, '.'), "");
    EXPECT_EQ(padRight("żółw", 6, '.'), "żółw..");
    EXPECT_EQ(monthName(13, 0), "");
    EXPECT_EQ(monthName(0), "");
    EXPECT_EQ(monthName(5, 6), "Maj   ");
    EXPECT_EQ(monthName(10, 3), "Paź");
    EXPECT_EQ(monthName(10), "Październik");
    EXPECT_EQ(monthName(1, -1), "Styczeń");
}

TEST(Varia, Dates)
{
    const core::TDateTime d = core::EncodeDateTime(2011, 3, 15, 14, 5, 9, 0);
    EXPECT_EQ(sqlDateLiteral(d), "'2011-03-15'");
    EXPECT_EQ(yearOf(d), 2011);
    EXPECT_EQ(monthOf(d), 3);
}

TEST(Ulamek, ArithmeticAndErrors)
{
    EXPECT_EQ(gcd(12, -18), 6);
    EXPECT_EQ(gcd(0, 5), 0);
    Ulamek a(1, 2);
    a += Ulamek(1, 3);
    EXPECT_EQ(a.numerator(), 5);
    EXPECT_EQ(a.denominator(), 6);
    Ulamek b(1, 4);
    b += Ulamek(1, 4);
    EXPECT_EQ(b.numerator(), 2);
    EXPECT_EQ(b.denominator(), 4);
    Ulamek c(1, -2);
    EXPECT_EQ(c.numerator(), -1);
    EXPECT_EQ(c.denominator(), 2);
    EXPECT_TRUE(Ulamek(1, 2) == Ulamek(2, 4));
    EXPECT_TRUE(Ulamek(1, 2) != Ulamek(1, 3));
    EXPECT_TRUE(Ulamek() == Ulamek(0, 7));
    try {
        Ulamek bad(1, 0);
        FAIL();
    } catch (const EUlamek& e) {
        EXPECT_EQ(e.message(), "Mianownik nie może być równy zero!");
    }
    Ulamek d(3, 4);
    EXPECT_THROW(d.setDenominator(0), EUlamek);
    EXPECT_EQ(d.denominator(), 4);
}

TEST(SaveRestMan, PutsTheValueBackAlsoOnException)
{
    char sep = ',';
    try {
        SaveRestMan<char> guard(sep);
        sep = '.';
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(sep, ',');
}
