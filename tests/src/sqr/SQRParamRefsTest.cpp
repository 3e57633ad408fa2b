/*
 * Pins how :NAME references in report text are found, listed and replaced by values from a
 * NAME=value list. One helper feeds single lines through the substitution for a table of inputs
 * and results; the other tests call the name collector, the low-level scanner and the multi-line
 * text variant directly.
 */
#include <gtest/gtest.h>

#include "sqr/SQRParamRefs.h"

using core::StringList;

namespace {

StringList vals(std::vector<std::string> l) { return StringList(std::move(l)); }

std::string subst(const StringList& values, const std::string& line) {
    StringList out;
    sqr::substituteParams(values, StringList({line}), out);
    return out[0];
}

} // namespace

TEST(SQRParamRefs, SubstitutionTable) {
    // The keys 30' and A||'x' show that quotes and bars belong to a name; in the table a blank,
    // comma, closing bracket or second colon ends it.
    StringList v = vals({"OD=2011.01.01", "DO=2011.12.31", "A=1", "B=2", "T=  x  ", "30=Y", "30'=Q",
                         "A||'x'=Z"});
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT * FROM T WHERE D BETWEEN :OD AND :DO", "SELECT * FROM T WHERE D BETWEEN 2011.01.01 AND 2011.12.31"},
        {"X = :NONE)", "X = )"},
        {"v=:T;", "v="},  // the name runs on: T; is not in the list
        {"v=:T ", "v=x "},
        {":A,:B", "1,2"},
        {":A:B", "1:B"},
        {"10:30 ", "10Y "},
        {"'10:30'", "'10Q"},
        {":A||'x'", "Z"},
        {"   ", "   "},
        {": A", ": A"},
        {"a:A", "a1"},
        {"x :: y", "x :: y"},
        {"(:od)", "(2011.01.01)"},
    };
    for (const Case& c : cases) EXPECT_EQ(subst(v, c.in), c.out) << c.in;
}

TEST(SQRParamRefs, CollectNames) {
    StringList out;
    sqr::collectParamNames(out, vals({"WHERE D >= :od AND X=:A", "  ", "AND D <= :OD and (:B)"}), true);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"od=", "A=", "B="}));
    // Without the flag, names come without = and repeats stay; the old contents of out are
    // replaced, not extended.
    sqr::collectParamNames(out, vals({":A :a :A"}), false);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"A", "a", "A"}));

    int pos = 1;
    EXPECT_EQ(sqr::readParamName("x :AB,c", pos), "");
    EXPECT_EQ(pos, 1);
    // Positions count from 1: the colon is at 3, AB fills 4 and 5, and the comma stops the scan at
    // 6.
    pos = 3;
    EXPECT_EQ(sqr::readParamName("x :AB,c", pos), "AB");
    EXPECT_EQ(pos, 6);
    EXPECT_TRUE(sqr::isParamStart(":", 1));
    EXPECT_FALSE(sqr::isParamStart("a: ", 2));
}

TEST(SQRParamRefs, TextIsTrimmedAfterSubstitution) {
    EXPECT_EQ(sqr::substituteParamsInText(vals({"ROK=2011"}), "Zestawienie :ROK\r\n \r\n"), "Zestawienie 2011");
    EXPECT_EQ(sqr::substituteParamsInText(vals({"ROK=2011"}), "Lista\r\nza :ROK\r\n"), "Lista\r\nza 2011");
}
