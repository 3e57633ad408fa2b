/*
 * Sets the C library's number formatting beside core's while LC_NUMERIC has a decimal comma. The
 * fixture switches the process to Polish, and its two helpers step briefly back to "C" for a
 * reference result, so CFloatText and ScanCFloat can be compared with printf and strtod. The last
 * test turns to the conversions that take their separator from core::Locale, first with the
 * default comma, then with a dot passed as an argument or put in force by LocaleOverride.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/CFloat.h"
#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Locale.h"
#include "core/NumberFormat.h"

using namespace core;

namespace {

// The C library's locale as a Polish desktop leaves it: LC_NUMERIC with a decimal comma.
class UnderPolishCLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::setlocale(LC_ALL, "pl_PL.UTF-8"))
            GTEST_SKIP() << "the pl_PL.UTF-8 locale is not installed (scripts/install-deps.sh makes it)";
        // Proves that printf really writes a comma now; with a dot the tests below would pass
        // without showing anything.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        ASSERT_STREQ(buf, "1,5");
    }
    // The locale belongs to the whole process, so later tests would inherit the comma.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    // printf in the "C" locale, the reference for the C form.
    static std::string cPrintf(const char* spec, double v)
    {
        std::setlocale(LC_NUMERIC, "C");
        // Large enough for the longest case, DBL_MAX with %.17f: 309 digits, the point and 17
        // decimals make 327 characters.
        char buf[400];
        std::snprintf(buf, sizeof buf, spec, v);
        std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
        return buf;
    }
    static double cStrtod(const char* s, std::size_t& used)
    {
        std::setlocale(LC_NUMERIC, "C");
        char* end;
        const double v = std::strtod(s, &end);
        std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
        // Gives 0 when strtod finds no number, since it then sets end to s.
        used = static_cast<std::size_t>(end - s);
        return v;
    }
};

} // namespace

TEST_F(UnderPolishCLocale, CFloatTextIsPrintfInTheCLocale)
{
    const double values[] = {0.0, -0.0, 0.1, 1.005, 14.5, -1234.5, 2.675, 1.0 / 3, 123456789.125, 1e-300,
                             5e-324, 1e300, DBL_MAX, -1e20, std::numeric_limits<double>::infinity()};
    for (const char conv : {'f', 'e', 'E', 'g', 'G'})
        for (const int precision : {0, 2, 6, 14, 17})
            for (const double v : values) {
                const std::string spec = std::string("%.") + std::to_string(precision) + conv;
                EXPECT_EQ(CFloatText(v, conv, precision), cPrintf(spec.c_str(), v)) << spec << " of " << v;
            }
    // A negative precision counts as 6, as in printf.
    EXPECT_EQ(CFloatText(14.5, 'f', -1), "14.500000");
}

TEST_F(UnderPolishCLocale, ScanCFloatIsStrtodInTheCLocale)
{
    for (const char* s : {"14.50", " \t14.50 zł", "+1.5e3", "-.5", "5.", "1,5", "1e", "1e+", "1.5E-7x", "1e999",
                          "-1e999", "1e-999", "0.000e-999", "4.9e-324", "2.2250738585072011e-308", "inf",
                          "-Infinity", "nan", "", "-", "--1", "+-1", "x1", "."}) {
        std::size_t expectedUsed;
        const double expected = cStrtod(s, expectedUsed);
        // A marker value: when nothing is read, ScanCFloat must leave v as it was.
        double v = 12345;
        const std::size_t used = ScanCFloat(s, v);
        EXPECT_EQ(used, expectedUsed) << s;
        if (expectedUsed == 0)
            EXPECT_EQ(v, 12345) << s;
        else if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(v)) << s;
        else
            EXPECT_EQ(v, expected) << s;
    }
    double v = 0;
    EXPECT_TRUE(ParseCFloat("-14.5e1", v));
    EXPECT_EQ(v, -145);
    // ScanCFloat reads 1 from "1,5" and stops, but ParseCFloat wants the whole text to be the
    // number, without blanks or hex.
    for (const char* bad : {" 1", "1 ", "1,5", "", "1.5.", "0x10"})
        EXPECT_FALSE(ParseCFloat(bad, v)) << bad;
}

// The conversions of core keep to core::Locale's separator whatever the C library's locale.
TEST_F(UnderPolishCLocale, CoreConversionsBothWays)
{
    EXPECT_EQ(StrToFloat("14,50"), 14.5);
    EXPECT_EQ(StrToFloat("-1,5E-3"), -0.0015);
    EXPECT_EQ(FloatToStr(1234.5), "1234,5");
    EXPECT_EQ(FloatToStr(1.5e-7), "1,5E-7");
    EXPECT_EQ(Format("%.2f|%g|%+.1e|% .0f", 14.5, 0.1, 1500.0, 2.0), "14,50|0,1|+1,5e+03| 2");
    EXPECT_EQ(FormatFloat("# ##0.00", 1234.5), "1 234,50");
    EXPECT_EQ(FloatToStrF(1.5, FloatFormat::Fixed, 15, 2), "1,50");
    EXPECT_EQ(StrToFloat(FloatToStr(0.1)), 0.1);

    Locale dot;
    dot.decimalSeparator = '.';
    EXPECT_EQ(StrToFloat("1234.5", &dot), 1234.5);
    EXPECT_THROW(StrToFloat("1234,5", &dot), EConvertError);
    EXPECT_EQ(FloatToStr(-0.25, &dot), "-0.25");
    // From here to the end of the test, calls without a locale argument use the dot.
    LocaleOverride o(dot);
    EXPECT_EQ(Format("%.2f|%g|%E", 14.5, 0.1, 1500.0), "14.50|0.1|1.500000E+03");
    EXPECT_EQ(FormatFloat("0.00", 1.5), "1.50");
}
