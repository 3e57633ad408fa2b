#include "printing/PrintBuffer.h"

#include <gtest/gtest.h>

using prn::PrintBuffer;

namespace {

core::StringList copyOf(const PrintBuffer& b, bool raw)
{
    core::StringList l;
    l.add("stale");
    b.copyTo(l, raw);
    return l;
}

TEST(PrintBuffer, JoiningTakesTheClosingOfThePreviousEntry)
{
    PrintBuffer b;
    b.add("a", false);
    b.add("b", false);
    ASSERT_EQ(b.count(), 2);
    EXPECT_EQ(b.line(0), "");
    EXPECT_EQ(b.line(1), "b");

    PrintBuffer plain;
    plain.add("a", false);
    plain.add("b", true);
    EXPECT_EQ(plain.line(0), "a");

    PrintBuffer rtf;
    rtf.add("{\\rtf1 one\\par}}", true);
    rtf.add("x}}", false);
    EXPECT_EQ(rtf.line(0), "{\\rtf1 one\\p");
}

TEST(PrintBuffer, CopyRemovesTheLastPageBreakNearTheEnd)
{
    struct Case {
        std::vector<std::string> entries;
        std::vector<std::string> copied;
    };
    const std::string sixty = "\\page" + std::string(55, 'x');
    const std::vector<Case> cases = {
        {{"abc\\page"}, {"abc"}},
        // a mark only at the start of a 60-character entry is outside its tail: the entry
        // before it loses its mark instead
        {{"one\\page", sixty}, {"one", sixty}},
        // every mark in the tail goes, also one earlier than the end
        {{"x\\pagey\\page\\page"}, {"xy"}},
        {{"a\\page", "b\\page"}, {"a\\page", "b"}},
        {{"none", "at all"}, {"none", "at all"}},
    };
    for (const Case& c : cases)
    {
        PrintBuffer b;
        for (const auto& e : c.entries)
            b.add(e, true);
        EXPECT_EQ(copyOf(b, false).lines(), c.copied) << c.entries.back();
        EXPECT_EQ(copyOf(b, true).lines(), c.entries);
        EXPECT_EQ(b.lines().lines(), c.entries);   // the buffer itself is unchanged
    }
}

TEST(PrintBuffer, TailLengthFollowsTheEntryLength)
{
    // 45 characters: the tail is the last 40, so a mark in the first five stays
    const std::string entry = "\\page" + std::string(40, 'y');
    PrintBuffer b;
    b.add(entry, true);
    EXPECT_EQ(copyOf(b, false)[0], entry);
    const std::string shorter = "\\page" + std::string(35, 'y');   // 40: tail 30
    PrintBuffer c;
    c.add(shorter, true);
    EXPECT_EQ(copyOf(c, false)[0], shorter);
    const std::string twenty = "\\page" + std::string(15, 'y');   // 20: the whole entry
    PrintBuffer d;
    d.add(twenty, true);
    EXPECT_EQ(copyOf(d, false)[0], std::string(15, 'y'));
}

TEST(PrintBuffer, RtfHeaderCut)
{
    EXPECT_EQ(PrintBuffer::cutRtfHeader("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator Velmora;}\r\n\\pard body}"),
              "\n\\pard body}");
    EXPECT_EQ(PrintBuffer::cutRtfHeader("{\\rtf1{\\*\\generator V;}\\pard body}"), "pard body}");
    // no generator: from the first ";}" of the whole text
    EXPECT_EQ(PrintBuffer::cutRtfHeader("{\\rtf1{\\fonttbl{\\f0 Arial;}} body}"), " body}");
    // nothing to cut after: kept whole
    EXPECT_EQ(PrintBuffer::cutRtfHeader("{\\*\\generator V body}"), "{\\*\\generator V body}");
}

}  // namespace
