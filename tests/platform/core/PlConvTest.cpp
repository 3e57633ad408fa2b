/*
 * Checks PlConv, which maps Polish letters between single-byte code pages and to and from UTF-8. A
 * converter holds a source and a target page and changes single characters, strings or buffers in
 * place; the static functions need no object.
 */
#include <gtest/gtest.h>

#include "core/CodePage.h"
#include "core/PlConv.h"

using core::PlConv;

TEST(PlConv, ConvertsPolishLettersBetweenCodePages)
{
    // The literal is split before the d because a hex escape takes in all hex digits that follow,
    // and d is one.
    const std::string lodz = "\xA3\xF3" "d\x9F"; // Łódź in Windows-1250
    EXPECT_EQ(PlConv(PlConv::PL_WIN, PlConv::PL_LAT).convert(lodz), "\x9D\xA2" "d\xAB");
    EXPECT_EQ(PlConv(PlConv::PL_WIN, PlConv::PL_NRM).convert(lodz), "Lodz");
    EXPECT_EQ(PlConv(PlConv::PL_ISO, PlConv::PL_WIN).convertChar(177), 185);
    // Code 185 is no Polish letter in ISO 8859-2, so it passes through unchanged, whereas 177 is ą
    // and moves to 185.
    EXPECT_EQ(PlConv(PlConv::PL_ISO, PlConv::PL_WIN).convertChar(185), 185);
    const std::string ascii = "Ala ma kota 123 !@#";
    for (int s = 0; s <= 6; ++s)
        for (int t = 0; t <= 6; ++t)
            EXPECT_EQ(PlConv(s, t).convert(ascii), ascii);
}

TEST(PlConv, BuffersSettersAndNames)
{
    PlConv c(PlConv::PL_WIN, PlConv::PL_MAZ);
    // PL_NRM has lost the accents and cannot serve as a source, so the call is ignored and PL_WIN
    // stays.
    c.setFrom(PlConv::PL_NRM);
    EXPECT_EQ(c.getFrom(), PlConv::PL_WIN);
    char buf[] = "\xB3\xB9" "x";
    c.convert(buf);
    EXPECT_EQ(std::string(buf), "\x92\x86" "x");
    char fixed[4] = {'\xB3', 0, '\xB9', 'a'};
    // With a length given, conversion goes on past the zero byte.
    c.convert(fixed, sizeof fixed);
    EXPECT_EQ(std::string(fixed, 4), std::string("\x92\0\x86" "a", 4));
    EXPECT_EQ(PlConv::codePageOf("pl_win"), 1);
    EXPECT_EQ(PlConv::codePageOf("PL_ISO2"), 6);
    EXPECT_EQ(PlConv::codePageName(9), "PL_MAZ");
}

TEST(PlConv, Utf8ToAndFromEveryCodePage)
{
    const std::string letters = "łąęóżśćńźŚŁĆŻŹŃÓĄĘ";
    for (int cp = 1; cp <= 6; ++cp) {
        const std::string bytes = PlConv::fromUtf8(letters, cp);
        // 18 letters must give 18 bytes, one for each.
        EXPECT_EQ(bytes.size(), 18u) << cp;
        EXPECT_EQ(PlConv::toUtf8(bytes, cp), letters) << cp;
    }
    EXPECT_EQ(PlConv::fromUtf8("Zażółć", PlConv::PL_NRM), "Zazolc");
    EXPECT_EQ(PlConv::fromUtf8("Zażółć", PlConv::PL_WIN), core::toCp1250("Zażółć"));
    EXPECT_EQ(PlConv::toUtf8("\xC9", PlConv::PL_LAT), "╔"); // IBM 852 box drawing
}
