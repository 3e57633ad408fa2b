// Both tokenizers: tokens, starts and separators as the table of cases gives them.
#include "utils/Tokens.h"
#include "utils/VariaTokens.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    int start;
    std::string separator;
    std::string text;
};

std::vector<Expected> listOf(const Tokens& t)
{
    std::vector<Expected> out;
    for (const auto& i : t.tokens())
        out.push_back({i.start, i.separator, i.text});
    return out;
}

std::vector<Expected> listOf(const varia::Tokens& t)
{
    std::vector<Expected> out;
    for (const auto& i : t)
        out.push_back({i.start, i.separator, i.text});
    return out;
}

bool operator==(const Expected& a, const Expected& b)
{
    return a.start == b.start && a.separator == b.separator && a.text == b.text;
}

std::ostream& operator<<(std::ostream& os, const Expected& e)
{
    return os << "{" << e.start << ",'" << e.separator << "','" << e.text << "'}";
}

} // namespace

TEST(Tokens, SplittingTable)
{
    struct Case {
        std::string text;
        std::string seps;
        bool keepEmptyLast;
        std::vector<Expected> tokens;     // Tokens
        std::vector<Expected> variaToks;  // varia::Tokens (single separators only)
    };
    const std::vector<Case> cases = {
        {"a,,b", ",", false, {{1, ",", "a"}, {3, ",", ""}, {4, ",", "b"}},
         {{1, ",", "a"}, {3, ",", ""}, {4, ",", "b"}}},
        {"a,b,", ",", false, {{1, ",", "a"}, {3, ",", "b"}}, {{1, ",", "a"}, {3, ",", "b"}}},
        {"a,b,", ",", true, {{1, ",", "a"}, {3, ",", "b"}, {-1, " ", ""}},
         {{1, ",", "a"}, {3, ",", "b"}, {4, ",", ""}}},
        {",a", ",", false, {{1, ",", ""}, {2, ",", "a"}}, {{1, ",", ""}, {2, ",", "a"}}},
        {"abc", ",", false, {{1, " ", "abc"}}, {{1, "", "abc"}}},
        {",,", ",", false, {{1, ",", ""}, {2, ",", ""}}, {{1, ",", ""}, {2, ",", ""}}},
        {",,", ",", true, {{1, ",", ""}, {2, ",", ""}, {-1, " ", ""}},
         {{1, ",", ""}, {2, ",", ""}, {2, ",", ""}}},
        {"", ",", true, {}, {}},
        {"a,b;c", ",;", false, {{1, ",", "a"}, {3, ";", "b"}, {5, ";", "c"}}, {}},
        // Positions count characters.
        {"ąę,ł", ",", false, {{1, ",", "ąę"}, {4, ",", "ł"}}, {{1, ",", "ąę"}, {4, ",", "ł"}}},
    };
    for (const Case& c : cases) {
        Tokens t(c.text, c.seps, c.keepEmptyLast);
        EXPECT_EQ(listOf(t), c.tokens) << c.text;
        if (c.seps.size() == 1) {
            varia::Tokens v(c.text, c.seps[0], c.keepEmptyLast);
            EXPECT_EQ(listOf(v), c.variaToks) << c.text;
        }
    }
}

TEST(Tokens, WalkingAndRest)
{
    Tokens t("a-b-c", '-', false);
    EXPECT_EQ(t.count(), 3);
    EXPECT_EQ(t.current(), "a");
    EXPECT_EQ(t.currentSeparator(), "");
    EXPECT_EQ(t.rest(false, false), "-b-c");
    EXPECT_EQ(t.rest(true, false), "a-b-c");
    EXPECT_TRUE(t.next());
    EXPECT_EQ(t.current(), "b");
    EXPECT_EQ(t.currentSeparator(), "-");
    EXPECT_EQ(t.rest(true, true), "-b-c");
    EXPECT_TRUE(t.next());
    EXPECT_FALSE(t.next());
    EXPECT_TRUE(t.atEnd());
    EXPECT_EQ(t.current(), "");
    EXPECT_EQ(t.currentLength(), 0);
    EXPECT_EQ(t.currentSeparator(), "");
    EXPECT_FALSE(t.next());
    EXPECT_TRUE(t.first());
    EXPECT_EQ(t.currentLength(), 1);

    Tokens single("abc", ',', false);
    EXPECT_EQ(single.currentSeparator(), "");
    Tokens empty("", ',', true);
    EXPECT_TRUE(empty.atEnd());
    EXPECT_FALSE(empty.first());

    // The change-log viewer's separators.
    Tokens log("x;y,z", ";,", false);
    std::vector<std::string> seen;
    for (; !log.atEnd(); log.next())
        seen.push_back(log.current());
    EXPECT_EQ(seen, (std::vector<std::string>{"x", "y", "z"}));
}

TEST(VariaTokens, JoinTakesFirstNamesBeforeTheSurname)
{
    varia::Tokens t("Jan Maria Kowalski", ' ', false);
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t.last()->text, "Kowalski");
    EXPECT_EQ(t.join(t.begin(), t.last(), true), "Jan Maria");
    EXPECT_EQ(t.join(t.begin(), t.end(), false), "JanMariaKowalski");
    EXPECT_EQ(t.join(t.begin(), t.begin(), true), "");
    EXPECT_EQ(t[1].asText(true), "Maria ");
    varia::Tokens none("", ' ', false);
    EXPECT_EQ(none.last(), none.end());
}
