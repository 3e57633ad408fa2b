/*
 * Checks the UTF-8 text helpers and the code page conversions, mostly against literal Polish
 * samples whose results are written out by hand. Positions, trimming, case mapping, comparison and
 * replacement are checked call by call. Sort keys are checked against the comparison functions
 * over pairs of words, so keys and comparisons have to change together. The code page tests
 * convert to Windows-1250 and UTF-16 and back. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/Text.h"

using namespace core;

TEST(Text, CountsCharactersNotBytes)
{
    // The sample has 11 characters in 17 bytes, because its seven Polish letters take two bytes
    // each and the rest take one.
    const std::string s = "Łączne żółć";
    EXPECT_EQ(charLength(s), 11u);
    EXPECT_EQ(charCopy(s, 2, 3), "ącz");
    // Positions count from 1. A start of 0 is read as 1 and still yields two characters, while a
    // start past the end yields an empty text.
    EXPECT_EQ(charCopy(s, 0, 2), "Łą");
    EXPECT_EQ(charCopy(s, 20, 2), "");
    EXPECT_EQ(charLeft(s, 6), "Łączne");
    EXPECT_EQ(charRight(s, 4), "żółć");
    EXPECT_EQ(charPos("żó", s), 8);
    EXPECT_EQ(charDelete(s, 1, 7), "żółć");
}

TEST(Text, TrimRemovesBlanksAndControlCharacters)
{
    EXPECT_EQ(Trim("\t\r\n  ab c \x01\x1f"), "ab c");
    EXPECT_EQ(TrimRight("  a \n"), "  a");
    EXPECT_EQ(TrimLeft("\n a "), "a ");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Text, PolishCaseMapping)
{
    EXPECT_EQ(AnsiUpperCase("Łączne żółć"), "ŁĄCZNE ŻÓŁĆ");
    EXPECT_EQ(AnsiLowerCase("ŹDŹBŁO ŚĆ Ń"), "źdźbło ść ń");
    EXPECT_EQ(UpperCase("żaba"), "żABA");
}

TEST(Text, ComparisonsAreDistinct)
{
    EXPECT_EQ(AnsiCompareText("łódź", "ŁÓDŹ"), 0);
    EXPECT_LT(AnsiCompareText("ala", "ąbc"), 0);  // a < ą
    EXPECT_LT(AnsiCompareText("ązy", "b"), 0);    // ą < b
    EXPECT_LT(AnsiCompareText("lody", "łoś"), 0); // l < ł
    EXPECT_LT(AnsiCompareText("zebra", "źrebię"), 0);
    EXPECT_LT(AnsiCompareText("źrebię", "żaba"), 0);
    EXPECT_LT(AnsiCompareText("Kowal", "kowalski"), 0);
    EXPECT_TRUE(SameText("Żółw", "żÓŁW"));
    EXPECT_TRUE(SameText("ID_OSOBY", "id_osoby"));
    // '@' and '`' differ by the same single bit as 'A' and 'a', so folding case by masking that
    // bit would wrongly make these equal.
    EXPECT_FALSE(SameText("a@", "A`"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_FALSE(SameText("ą", "a"));
    EXPECT_NE(CompareText("Żółw", "żółw"), 0); // A-Z only
    EXPECT_EQ(CompareText("ABCd", "abcD"), 0);
    EXPECT_LT(AnsiCompareStr("abc", "Abc"), 0);
}

TEST(Text, CollationKeysOrderAsTheComparisons)
{
    const std::vector<std::string> words = {"", "a", "A", "ą", "Ą", "ab", "aB", "Ab", "b", "ł", "l", "Łoś", "łoś",
                                            "lody", "ó", "o", "Ó", "z", "ź", "ż", "Ż", "zebra", "ząb", "é", "e",
                                            "ê", "ß", "s", "ss", "Kowal", "kowalski", "Kowal 12", "Kowal 2",
                                            "a-b", "a b", "1", "10", "9", "€", "日本", std::string("a\0b", 3),
                                            "Żak 1", "Żak 10", "x\xFFy"};
    // The two sides may return different magnitudes, so just their signs are compared.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (bool caseSensitive : {true, false}) {
        for (const std::string& a : words) {
            for (const std::string& b : words) {
                std::string ka, kb;
                AppendCollationKey(ka, a, caseSensitive);
                AppendCollationKey(kb, b, caseSensitive);
                const int byKey = sign(ka.compare(kb));
                const int byText = sign(caseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b));
                EXPECT_EQ(byKey, byText) << "'" << a << "' vs '" << b << "' case " << caseSensitive;
                if (ka != kb) {
                    // Keys can be appended one after another. If one were the beginning of
                    // another, the bytes of the next column would decide the order of this one.
                    EXPECT_FALSE(kb.compare(0, ka.size(), ka) == 0) << "a key is a prefix of another";
                }
            }
        }
    }
}

TEST(Text, ReplaceAndQuote)
{
    EXPECT_EQ(StringReplaceAll("a,b,,c", ",", ";"), "a;b;;c");
    EXPECT_EQ(StringReplaceAllIgnoreCase("Łódź i ŁÓDŹ", "łódź", "X"), "X i X");
    EXPECT_EQ(QuotedStr("O'Brien"), "'O''Brien'");
    EXPECT_EQ(QuotedStr(""), "''");
}

TEST(CodePage, Cp1250RoundTripAndUnmappable)
{
    const std::string polish = "ĄĆĘŁŃÓŚŹŻąćęłńóśźż";
    const std::string bytes = toCp1250(polish);
    EXPECT_EQ(bytes, "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
    EXPECT_EQ(fromCp1250(bytes), polish);
    // The literal is split because "\x80b" would be read as one longer hex escape.
    EXPECT_EQ(toCp1250("a€b→c日"), "a\x80" "b?c?");
    EXPECT_EQ(toCp1250("x\xFFy"), "x?y"); // invalid UTF-8
    EXPECT_EQ(fromCp1250(toCp1250("Nuñez Åsa Ōtake")), "Nunez Asa Otake");
    // The comma-below letters become the cedilla forms that Windows-1250 contains.
    EXPECT_EQ(fromCp1250(toCp1250("Știință")), "Ştiinţă");
    EXPECT_FALSE(fitsCp1250("→"));
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string u = fromCp1250(one);
        // A byte without a character decodes to U+FFFD and cannot come back, so it is skipped.
        if (u != "\xEF\xBF\xBD") {
            EXPECT_EQ(toCp1250(u), one) << b;
        }
    }
}

TEST(CodePage, Utf16le)
{
    const std::string s = "Zażółć 𝄞";
    EXPECT_EQ(fromUtf16le(toUtf16le(s)), s);
    EXPECT_EQ(toUtf16le("Ł"), std::string("\x41\x01", 2));
    // The leading FF FE is dropped as a byte order mark. The explicit length keeps the zero byte.
    EXPECT_EQ(fromUtf16le(std::string("\xFF\xFE" "A\0", 4)), "A");
}

TEST(CodePage, Utf16UnitsAndCp1250Order)
{
    EXPECT_EQ(fromUtf16(u"Zażółć 𝄞"), "Zażółć 𝄞");
    EXPECT_EQ(toUtf16("Łódź"), u"Łódź");
    // In Windows-1250 'ś' (0x9C) sorts before 'ą' (0xB9); in UTF-8 bytes it would not.
    EXPECT_LT(CompareCp1250Bytes("ś", "ą"), 0);
    EXPECT_GT(CompareCp1250Bytes("ab", "a"), 0);
    EXPECT_EQ(CompareCp1250Bytes("x", "x"), 0);
}
