// Amounts in Polish words: "jeden" before a group of exactly one, group words by
// grammatical number, teens, empty groups, grosze;
// the złoty words checked against an independent speller (python3-num2words, lang "pl").
#include "utils/AmountWords.h"

#include "../../platform/core/TempFolder.h"
#include "core/Process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using core::Currency;
using kyutils::amountToWords;

namespace {
Currency zl(const char* text) { return Currency::parse(text); }

// "jeden tysiąc" as num2words says it: "tysiąc" (only a group of exactly one takes the
// singular group word).
std::string withoutOneBeforeGroup(std::string words)
{
    for (const char* group : {"tysiąc ", "milion ", "miliard ", "bilion "}) {
        const std::string one = std::string("jeden ") + group;
        for (std::size_t p; (p = words.find(one)) != std::string::npos;)
            words.erase(p, 6);
    }
    return words;
}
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
        {"16", "szesnaście zł zero gr"},
        {"31000", "trzydzieści jeden tysięcy zł zero gr"},
        {"90", "dziewięćdziesiąt zł zero gr"},
        {"1001001001001", "jeden bilion jeden miliard jeden milion jeden tysiąc jeden zł zero gr"},
        {"2001,01", "dwa tysiące jeden zł jeden gr"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(amountToWords(zl(amount)), words) << amount;
}

TEST(AmountWords, TripleGroupForms)
{
    EXPECT_EQ(kyutils::tripleToWords("  1", 1), "jeden tysiąc ");
    EXPECT_EQ(kyutils::tripleToWords("001", 2), "jeden milion ");
    EXPECT_EQ(kyutils::tripleToWords("  1", 0), "jeden ");
    EXPECT_EQ(kyutils::tripleToWords("101", 1), "sto jeden tysięcy ");
    EXPECT_EQ(kyutils::tripleToWords(" 13", 1), "trzynaście tysięcy ");
    EXPECT_EQ(kyutils::tripleToWords("224", 2), "dwieście dwadzieścia cztery miliony ");
    EXPECT_EQ(kyutils::tripleToWords("000", 3), "");
    EXPECT_EQ(kyutils::tripleToWords(" 10", 0), "dziesięć ");
}

// Every złoty amount of a table (all of 0 to 2 100 and a spread up to the largest amount
// of core::Currency) spelt by
// num2words: its words followed by " zł zero gr". num2words writes 90 "dziewięćdzisiąt";
// our word list keeps "dziewięćdziesiąt". num2words says a group of exactly one by its group
// word alone ("tysiąc"); our words put "jeden" before it, which the comparison drops.
TEST(AmountWords, AgreesWithNum2words)
{
    std::vector<std::int64_t> amounts;
    for (std::int64_t n = 0; n <= 2100; ++n)
        amounts.push_back(n);
    std::uint64_t x = 12345;
    for (int i = 0; i < 3000; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::uint64_t digits = 4 + (x >> 60) % 11; // 4 to 14 digits
        std::uint64_t limit = 1;
        for (std::uint64_t d = 0; d < digits; ++d)
            limit *= 10;
        amounts.push_back(std::int64_t((x >> 8) % limit));
    }
    for (std::int64_t n : {1000LL, 1001LL, 1000000LL, 1000001000LL, 1000000000000LL, 922337203685477LL, 900000000000001LL, 21000LL,
                           112000000LL, 100000LL, 1100LL})
        amounts.push_back(n);

    TempFolder tmp;
    const std::string in = tmp.file("amounts.txt"), out = tmp.file("words.txt");
    {
        std::ofstream f(in);
        for (std::int64_t n : amounts)
            f << n << "\n";
    }
    const char* py = "import sys\n"
                     "from num2words import num2words\n"
                     "with open(sys.argv[1]) as f, open(sys.argv[2], 'w', encoding='utf-8') as o:\n"
                     "    for line in f:\n"
                     "        o.write(num2words(int(line), lang='pl') + '\\n')\n";
    const core::ProcessResult r = core::RunAndWait("/usr/bin/python3", {"-c", py, in, out}, 120000);
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exitCode, 0) << "python3-num2words missing? (scripts/install-deps.sh)";

    std::ifstream f(out);
    std::size_t i = 0;
    for (std::string words; std::getline(f, words); ++i) {
        ASSERT_LT(i, amounts.size());
        for (std::size_t p; (p = words.find("dziewięćdzisiąt")) != std::string::npos;)
            words.replace(p, std::string("dziewięćdzisiąt").size(), "dziewięćdziesiąt");
        const std::string expected = words + " zł zero gr";
        EXPECT_EQ(withoutOneBeforeGroup(amountToWords(Currency::fromInt(amounts[i]))), expected) << amounts[i];
    }
    EXPECT_EQ(i, amounts.size());
}
