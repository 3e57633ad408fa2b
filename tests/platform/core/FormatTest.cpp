/*
 * Compares exact results from three text helpers: printf-like formatting, padding and wrapping,
 * and splitting into tokens. Format's expected numbers have a decimal comma. A Tokens object is
 * read by index, which leaves its position alone, or walked: next() moves the position that
 * current(), currentSeparator() and rest() depend on.
 */
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/Format.h"
#include "core/Text.h"
#include "core/Tokens.h"

using namespace core;

TEST(Format, PrintfSubset)
{
    EXPECT_EQ(Format("%s-%i-%d", "a", 5, -7), "a-5--7");
    EXPECT_EQ(Format("%-16s%i", "Konto: ", 42), "Konto:          42");
    EXPECT_EQ(Format("[%-6s]", "żółw"), "[żółw  ]"); // width counts characters
    EXPECT_EQ(Format("[%6s]", "ab"), "[    ab]");
    EXPECT_EQ(Format("%c", 0xA3), "Ł"); // a Windows-1250 code
    EXPECT_EQ(Format("%c", 'P'), "P");
    // %hu keeps the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(Format("%hu", 70000), "4464");
    EXPECT_EQ(Format("%05d|%x|%X|%.3d", 42, 255, 255, 7), "00042|ff|FF|007");
    // The double nearest 1.005 lies just below it, hence 1,00; FormatFloat with picture 0.00 gives
    // 1,01 for the same value, so the two are not interchangeable.
    EXPECT_EQ(Format("%.2f", 1.005), "1,00"); // C rounding of the binary value
    EXPECT_EQ(Format("%.2f%%", 12.5), "12,50%");
    EXPECT_EQ(Format("%n", 1234567.891), "1 234 567,89");
    EXPECT_EQ(Format("%m", Currency::parse("-12,5")), "-12,50 zł");
    EXPECT_EQ(Format("%s", Currency::parse("12,5")), "12,5");
    EXPECT_EQ(Format("%i", "17"), "17");
    EXPECT_THROW(Format("%i %i", 1), EConvertError);
    EXPECT_THROW(Format("%i", "x"), EConvertError);
}

TEST(Text, PaddingAndWrapping)
{
    EXPECT_EQ(padRight("abc", 5, U'.'), "abc..");
    EXPECT_EQ(padLeft("abc", 5, U'0'), "00abc");
    // A text longer than the width is cut, and even padLeft keeps its beginning, not its end.
    EXPECT_EQ(padLeft("abcdef", 3, U'0'), "abc");
    EXPECT_EQ(padRight("abc", 0), "");
    EXPECT_EQ(padLeft("Łódź", 6), "  Łódź");
    EXPECT_EQ(padRight("Łódź", 2), "Łó");
    EXPECT_EQ(wrapText("ala ma kota", 6), "ala ma\r\nkota");
    // A word longer than the line is split at the width, while a break at a space, as above, drops
    // that space.
    EXPECT_EQ(wrapText("abcdefgh", 3), "abc\r\ndef\r\ngh");
    EXPECT_EQ(wrapText("żółć żółć żółć", 9), "żółć żółć\r\nżółć");
    EXPECT_EQ(wrapText("a\nb c", 60), "a\r\nb c");
    EXPECT_EQ(wrapText("", 60), "");
}

TEST(Tokens, SplitsAndRemembersSeparators)
{
    Tokens t("a,,b", ',');
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t[1].text, "");
    EXPECT_EQ(t[2].separator, ",");

    // A separator at the very end opens no empty token unless the third argument is true; that
    // added token has start -1 and separator " ".
    EXPECT_EQ(Tokens("a,b,", ',').count(), 2);
    Tokens withLast("a,b,", ',', true);
    ASSERT_EQ(withLast.count(), 3);
    EXPECT_EQ(withLast[2].start, -1);
    EXPECT_EQ(withLast[2].separator, " ");

    Tokens lead(",a", ',');
    ASSERT_EQ(lead.count(), 2);
    EXPECT_EQ(lead[0].text, "");

    Tokens one("abc", ',');
    ASSERT_EQ(one.count(), 1);
    EXPECT_EQ(one[0].separator, " ");
    EXPECT_EQ(one.currentSeparator(), "");

    EXPECT_EQ(Tokens(",,", ',').count(), 2);
    EXPECT_EQ(Tokens(",,", ',', true).count(), 3);
    EXPECT_EQ(Tokens("", ',', true).count(), 0);

    Tokens multi("a,b;c", ",;");
    EXPECT_EQ(multi[0].separator, ",");
    EXPECT_EQ(multi[1].separator, ";");
    // The last token has no separator after it and repeats the one before it; a lone token gets "
    // " instead.
    EXPECT_EQ(multi[2].separator, ";");

    Tokens walk("a-b-c", '-');
    EXPECT_EQ(walk.rest(false, false), "-b-c");
    EXPECT_EQ(walk.rest(true, false), "a-b-c");
    EXPECT_TRUE(walk.next());
    EXPECT_EQ(walk.current(), "b");
    EXPECT_EQ(walk.currentSeparator(), "-");
    EXPECT_TRUE(walk.next());
    // The failing next() still moves past the last token, so atEnd() turns true and current() is
    // empty.
    EXPECT_FALSE(walk.next());
    EXPECT_TRUE(walk.atEnd());
    EXPECT_EQ(walk.current(), "");
    // Positions count from 1: six letters and a space come first, so the second token starts at 8.
    EXPECT_EQ(Tokens("zażółć gęślą", ' ')[1].start, 8); // characters, not bytes
}
