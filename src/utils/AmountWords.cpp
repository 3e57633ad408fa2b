/*
 * Spells an amount in Polish by laying it out as fixed-width text and reading that text three
 * characters at a time. amountToWords prints the złoty right-aligned in 15 places, so five groups
 * always start at multiples of 3, and tripleToWords turns each group into words plus its group
 * word. Every word carries its own trailing space, so the pieces are simply appended.
 */
#include "utils/AmountWords.h"

#include <cstdint>
#include <cstdio>

namespace kyutils {

namespace {

const char* const kUnits[] = {"jeden ", "dwa ", "trzy ", "cztery ", "pięć ", "sześć ", "siedem ", "osiem ",
                              "dziewięć "};
const char* const kTeens[] = {"jedenaście ", "dwanaście ", "trzynaście ", "czternaście ", "piętnaście ",
                              "szesnaście ", "siedemnaście ", "osiemnaście ", "dziewiętnaście "};
const char* const kTens[] = {"dziesięć ", "dwadzieścia ", "trzydzieści ", "czterdzieści ", "pięćdziesiąt ",
                             "sześćdziesiąt ", "siedemdziesiąt ", "osiemdziesiąt ", "dziewięćdziesiąt "};
const char* const kHundreds[] = {"sto ", "dwieście ", "trzysta ", "czterysta ", "pięćset ", "sześćset ",
                                 "siedemset ", "osiemset ", "dziewięćset "};
const char* const kGroups[5][3] = {{"", "", ""},
                                   {"tysiąc ", "tysiące ", "tysięcy "},
                                   {"milion ", "miliony ", "milionów "},
                                   {"miliard ", "miliardy ", "miliardów "},
                                   {"bilion ", "biliony ", "bilionów "}};

// 1..9 for a digit from 1 to 9; 0 for '0', a blank or anything else.
int digit(char c) { return c >= '1' && c <= '9' ? c - '0' : 0; }

} // namespace

std::string tripleToWords(std::string_view digits, int group)
{
    const char h = digits.size() > 0 ? digits[0] : ' ';
    const char t = digits.size() > 1 ? digits[1] : ' ';
    const char u = digits.size() > 2 ? digits[2] : ' ';
    std::string out;
    if (digit(h))
        out += kHundreds[digit(h) - 1];
    // 11 to 19 are single words and replace both tens and units; 10 has a zero unit and falls
    // through to kTens.
    if (t == '1' && digit(u)) {
        out += kTeens[digit(u) - 1];
    } else {
        if (digit(t))
            out += kTens[digit(t) - 1];
        if (digit(u))
            out += kUnits[digit(u) - 1];
    }
    // A group with no words gets no group word, so 1 000 000 doesn't mention thousands.
    if (!out.empty() && group > 0 && group <= 4) {
        // Blanks and zeros both count as no digit, so "  1" and "001" are each exactly one. With
        // thousands, 22 gives "tysiące", while 12 and 101 give "tysięcy".
        const bool one = !digit(h) && !digit(t) && u == '1';
        const bool few = t != '1' && (u == '2' || u == '3' || u == '4');
        out += kGroups[group][one ? 0 : few ? 1 : 2];
    }
    return out;
}

std::string amountToWords(core::Currency amount)
{
    const core::Currency grosze = amount.abs().roundHalfUp(2);
    // raw() counts ten-thousandths, so dividing by 100 leaves whole grosze.
    const std::int64_t cents = grosze.raw() / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%15lld.%02d", static_cast<long long>(cents / 100), static_cast<int>(cents % 100));
    const std::string_view s(text);

    std::string out;
    for (int g = 0; g < 5; ++g)
        out += tripleToWords(s.substr(std::size_t(g) * 3, 3), 4 - g);
    if (out.empty())
        out = "zero ";
    out += "zł ";
    // The point sits at index 15, so the grosze digits are at 16 and 17. The leading blank makes
    // them a full triple: 12.05 ends in "pięć gr".
    const char groszeDigits[3] = {' ', s[16], s[17]};
    const std::string gr = tripleToWords(std::string_view(groszeDigits, 3), 0);
    out += gr.empty() ? "zero " : gr;
    return out + "gr";
}

} // namespace kyutils
