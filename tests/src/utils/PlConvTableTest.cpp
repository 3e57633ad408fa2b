// Every Polish letter, both cases, between every pair of the code pages, from the letter table.
#include "utils/PlConv.h"

#include <gtest/gtest.h>

namespace {
// ł ą ę ó ż ś ć ń ź Ś Ł Ć Ż Ź Ń Ó Ą Ę
const unsigned char kLetters[7][18] = {
    {108, 97, 101, 111, 122, 115, 99, 110, 122, 83, 76, 67, 90, 90, 78, 79, 65, 69},
    {146, 134, 145, 162, 167, 158, 141, 164, 166, 152, 156, 149, 161, 160, 165, 163, 143, 144},
    {136, 165, 169, 162, 190, 152, 134, 228, 171, 151, 157, 143, 189, 141, 227, 224, 164, 168},
    {140, 137, 139, 142, 144, 143, 138, 141, 145, 134, 131, 129, 135, 136, 132, 133, 128, 130},
    {179, 177, 234, 243, 191, 182, 230, 241, 188, 166, 163, 198, 175, 172, 209, 211, 161, 202},
    {179, 185, 234, 243, 191, 156, 230, 241, 159, 140, 163, 198, 175, 143, 209, 211, 165, 202},
    {179, 177, 234, 243, 191, 182, 230, 241, 188, 166, 163, 198, 175, 172, 209, 211, 161, 202},
};
} // namespace

TEST(PlConvTable, EveryLetterBetweenEveryPair)
{
    for (int s = 1; s <= 6; ++s)
        for (int t = 0; t <= 6; ++t) {
            PlConv conv(s, t);
            std::string text(reinterpret_cast<const char*>(kLetters[s]), 18);
            PlConv::convertText(text.data(), s, t);
            for (int i = 0; i < 18; ++i) {
                EXPECT_EQ(conv.convertChar(kLetters[s][i]), kLetters[t][i]) << s << "->" << t << " letter " << i;
                EXPECT_EQ(static_cast<unsigned char>(text[std::size_t(i)]), kLetters[t][i]);
            }
        }
}

TEST(PlConvTable, SettersRebuildTheTable)
{
    PlConv conv(PlConv::PL_MAZ, PlConv::PL_WIN);
    conv.setFrom(PlConv::PL_NRM); // ignored
    conv.setTo(PlConv::PL_LAT);
    EXPECT_EQ(conv.getFrom(), PlConv::PL_MAZ);
    EXPECT_EQ(conv.convertChar(146), 136); // ł
    conv.setFrom(PlConv::PL_DHN);
    EXPECT_EQ(conv.convertChar(145), 171); // ź
    EXPECT_EQ(conv.convertChar(146), 146); // not a DHN letter
    EXPECT_EQ(PlConv::codePageName(PlConv::PL_ISO2), "PL_ISO2");
    EXPECT_EQ(PlConv::codePageName(1), "PL_MAZ");
}
