/*
 * Writes an amount in Polish words by filling a row of 19 text slots and joining them. split()
 * cuts the rounded amount into four three-digit groups and the grosze; getText() then gives each
 * group four slots (hundreds, tens or a whole number up to 20, units, scale word), with the
 * currency in slot 15 and the grosze in slot 17. Slots left empty add no words.
 */
#include "AmountInWords.h"

#include <cstdint>

namespace {

// Rows follow groups_ from the largest down; the units group, index 3, has no row.
const char* const kScale[3][3] = {
    {"miliard", "miliardy", "miliardów"},
    {"milion", "miliony", "milionów"},
    {"tysiąc", "tysiące", "tysięcy"},
};

} // namespace

TMoney::TMoney(core::Currency amount) : amount_(amount), currency_(" zł ")
{
    // Holds each number that is one word; groupWords builds the rest from these keys.
    words_ = {
        {1, "jeden"},        {2, "dwa"},           {3, "trzy"},           {4, "cztery"},
        {5, "pięć"},         {6, "sześć"},         {7, "siedem"},         {8, "osiem"},
        {9, "dziewięć"},     {10, "dziesięć"},     {11, "jedenaście"},    {12, "dwanaście"},
        {13, "trzynaście"},  {14, "czternaście"},  {15, "piętnaście"},    {16, "szesnaście"},
        {17, "siedemnaście"}, {18, "osiemnaście"}, {19, "dziewiętnaście"}, {20, "dwadzieścia"},
        {30, "trzydzieści"}, {40, "czterdzieści"}, {50, "pięćdziesiąt"},  {60, "sześćdziesiąt"},
        {70, "siedemdziesiąt"}, {80, "osiemdziesiąt"}, {90, "dziewięćdziesiąt"},
        {100, "sto"},        {200, "dwieście"},    {300, "trzysta"},      {400, "czterysta"},
        {500, "pięćset"},    {600, "sześćset"},    {700, "siedemset"},    {800, "osiemset"},
        {900, "dziewięćset"},
    };
}

std::string TMoney::word(int n) const
{
    auto it = words_.find(n);
    return it == words_.end() ? std::string() : it->second;
}

// The absolute value to whole grosze (halves away from zero, as the two-decimal picture
// writes it); only the last twelve digits of the złoty are read.
void TMoney::split()
{
    // Widened before negating, so the most negative 64-bit value still has a positive counterpart.
    unsigned __int128 raw = amount_.raw() < 0 ? -static_cast<__int128>(amount_.raw())
                                              : static_cast<__int128>(amount_.raw());
    // raw() counts ten-thousandths: 12.3450 is 123450, plus 50 and divided by 100 gives 1235
    // grosze.
    const unsigned __int128 grosze = (raw + 50) / 100;
    std::uint64_t zl = static_cast<std::uint64_t>((grosze / 100) % 1000000000000ULL);
    groups_[4] = static_cast<int>(grosze % 100);
    for (int g = 3; g >= 0; --g) {
        groups_[g] = static_cast<int>(zl % 1000);
        zl /= 1000;
    }
}

void TMoney::groupWords(int value, int first)
{
    const int h = value / 100;
    const int r = value % 100;
    slots_[first] = h > 0 ? word(h * 100) : std::string();
    // Up to 20 one word is enough, and the units slot stays empty. 345 takes the other branch:
    // "trzysta", "czterdzieści", "pięć".
    if (r <= 20) {
        slots_[first + 1] = r > 0 ? word(r) : std::string();
        slots_[first + 2].clear();
    } else {
        slots_[first + 1] = word(r / 10 * 10);
        slots_[first + 2] = r % 10 > 0 ? word(r % 10) : std::string();
    }
}

// First form for 1; the second for a last digit 2-4 outside 12-14; otherwise the third
// (so 21, 31, 101 thousand take "tysięcy").
std::string TMoney::scaleWord(int group, int value) const
{
    if (value == 1) return kScale[group][0];
    const int t = value % 100;
    const int u = value % 10;
    // Must precede the last-digit test, or 12 would take "tysiące".
    if (t >= 5 && t <= 21) return kScale[group][2];
    if (u >= 2 && u <= 4) return kScale[group][1];
    return kScale[group][2];
}

std::string TMoney::getText()
{
    // Slots survive between calls, and groups of zero are skipped below, so old words would
    // otherwise reappear.
    for (auto& s : slots_) s.clear();
    split();
    if (groups_[4] > 0) slots_[17] = std::to_string(groups_[4]) + "/100 ";
    bool any = false;
    for (int g = 0; g < 4; ++g) {
        if (groups_[g] <= 0) continue;
        any = true;
        groupWords(groups_[g], g * 4);
        if (g < 3) slots_[g * 4 + 3] = scaleWord(g, groups_[g]);
    }
    // Below one złoty the currency is left out: 0,50 gives just "50/100".
    if (any) slots_[15] = currency_;

    std::string out;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        out += slots_[i];
        // The space depends on the next slot alone, so empty slots between two words don't lose
        // it. The currency also brings its own spaces, so "zł" has two on each side when grosze
        // follow.
        if (i + 1 < slots_.size() && !slots_[i + 1].empty()) out += ' ';
    }
    const auto b = out.find_first_not_of(' ');
    // Nothing but empty slots, as for an amount that rounds to zero.
    if (b == std::string::npos) return {};
    return out.substr(b, out.find_last_not_of(' ') - b + 1);
}

std::string AmountInWords(core::Currency amount)
{
    TMoney m(amount);
    return m.getText();
}
