#include <gtest/gtest.h>

#include "utils/PROGUTIL/AmountInWords.h"
#include "TestHelpers.h"

namespace {

struct WordsCase {
    long long grosze;
    const char* text;
};

TEST(AmountInWords, WordsOfAmounts) {
    const WordsCase cases[] = {
        {0, ""},
        {5, "5/100"},
        {45, "45/100"},
        {100, "jeden  zł"},
        {123456, "jeden tysiąc dwieście trzydzieści cztery  zł  56/100"},
        {1234567, "dwanaście tysięcy trzysta czterdzieści pięć  zł  67/100"},
        {2200, "dwadzieścia dwa  zł"},
        {1600, "szesnaście  zł"},
        {1100, "jedenaście  zł"},
        {2000, "dwadzieścia  zł"},
        {90100, "dziewięćset jeden  zł"},
        // scale words: 1 first form, 2-4 second, 1 after tens and 5-21 third
        {100000, "jeden tysiąc  zł"},
        {200000, "dwa tysiące  zł"},
        {1200000, "dwanaście tysięcy  zł"},
        {2200000, "dwadzieścia dwa tysiące  zł"},
        {3100000, "trzydzieści jeden tysięcy  zł"},
        {10100000, "sto jeden tysięcy  zł"},
        {500000000, "pięć milionów  zł"},
        {2100000000, "dwadzieścia jeden milionów  zł"},
        {400000000000LL, "cztery miliardy  zł"},
        {200000000000LL, "dwa miliardy  zł"},
        {100100000001LL, "jeden miliard jeden milion  zł  1/100"},
        // the thirteenth digit is not read
        {100000000000000LL, ""},
        {100000000000100LL, "jeden  zł"},
    };
    for (const auto& c : cases) EXPECT_EQ(AmountInWords(zl(c.grosze)), c.text) << c.grosze;
}

TEST(AmountInWords, SignDroppedAndExtraDecimalsRounded) {
    EXPECT_EQ(AmountInWords(zl(-12345)), AmountInWords(zl(12345)));
    EXPECT_EQ(AmountInWords(zl(-12345)), "sto dwadzieścia trzy  zł  45/100");
    // base times rate may carry four decimals: halves go up to the next grosz
    EXPECT_EQ(AmountInWords(core::Currency::fromRaw(1234550)), "sto dwadzieścia trzy  zł  46/100");
    EXPECT_EQ(AmountInWords(core::Currency::fromRaw(999950)), "sto  zł");
    EXPECT_EQ(AmountInWords(core::Currency::min()), AmountInWords(core::Currency::min()));
}

} // namespace
