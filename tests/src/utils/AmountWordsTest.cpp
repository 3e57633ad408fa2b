// Amounts in Polish words: group words by grammatical number, teens, empty groups, grosze.
#include "utils/AmountWords.h"

#include <gtest/gtest.h>

using core::Currency;
using kyutils::amountToWords;

namespace {
Currency zl(const char* text) { return Currency::parse(text); }
} // namespace

TEST(AmountWords, Cases)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0", "zero zł zero gr"},
        {"0,05", "zero zł pięć gr"},
        {"0,15", "zero zł piętnaście gr"},
        {"1", "jeden zł zero gr"},
        {"10", "dziesięć zł zero gr"},
        {"11", "jedenaście zł zero gr"},
        {"20,01", "dwadzieścia zł jeden gr"},
        {"1000", "jeden tysiąc zł zero gr"},
        {"2000", "dwa tysiące zł zero gr"},
        {"5000", "pięć tysięcy zł zero gr"},
        {"12000", "dwanaście tysięcy zł zero gr"},
        {"22000", "dwadzieścia dwa tysiące zł zero gr"},
        {"101000", "sto jeden tysięcy zł zero gr"},
        {"1000000", "jeden milion zł zero gr"},
        {"1001000", "jeden milion jeden tysiąc zł zero gr"},
        {"1234,56", "jeden tysiąc dwieście trzydzieści cztery zł pięćdziesiąt sześć gr"},
        {"-15,20", "piętnaście zł dwadzieścia gr"},
        {"3000000000", "trzy miliardy zł zero gr"},
        {"5000000000000", "pięć bilionów zł zero gr"},
        {"914000", "dziewięćset czternaście tysięcy zł zero gr"},
        {"2,005", "dwa zł jeden gr"}, // rounded to grosze
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(amountToWords(zl(amount)), words) << amount;
}

TEST(AmountWords, TripleGroupForms)
{
    EXPECT_EQ(kyutils::tripleToWords("  1", 1), "jeden tysiąc ");
    EXPECT_EQ(kyutils::tripleToWords("001", 2), "jeden milion ");
    EXPECT_EQ(kyutils::tripleToWords("101", 1), "sto jeden tysięcy ");
    EXPECT_EQ(kyutils::tripleToWords(" 13", 1), "trzynaście tysięcy ");
    EXPECT_EQ(kyutils::tripleToWords("224", 2), "dwieście dwadzieścia cztery miliony ");
    EXPECT_EQ(kyutils::tripleToWords("000", 3), "");
    EXPECT_EQ(kyutils::tripleToWords(" 10", 0), "dziesięć ");
}
