/*
 * Feeds SQL texts to sql::parseParams and checks two results for each: the text with its named
 * markers turned into ?, and the names in the order the markers stood. The cases set plain markers
 * against places where a colon has to stay, such as literals, comments, casts and procedure
 * bodies.
 */
#include "sql/ParamParser.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* in;
    const char* out;
    // One entry per ? in out, in the same order, so an index here is a parameter position. A ?
    // already in the input counts too, with an empty name.
    std::vector<std::string> names;
};

TEST(ParamParser, RewritesMarkersAndSkipsLiteralsCommentsAndBodies)
{
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b", "SELECT * FROM T WHERE A = ? AND B = ?", {"A", "b"}},
        // one parameter per occurrence
        {"UPDATE T SET X = :V WHERE Y = :V", "UPDATE T SET X = ? WHERE Y = ?", {"V", "V"}},
        {"SELECT ':A', \":B\" FROM T WHERE C=:C", "SELECT ':A', \":B\" FROM T WHERE C=?", {"C"}},
        {"SELECT 'it''s :X' FROM T WHERE D=:D_1", "SELECT 'it''s :X' FROM T WHERE D=?", {"D_1"}},
        {"SELECT 1 -- :NOT\nFROM T /* :NOR */ WHERE E=:E", "SELECT 1 -- :NOT\nFROM T /* :NOR */ WHERE E=?", {"E"}},
        {"SELECT ? FROM T WHERE F=:F", "SELECT ? FROM T WHERE F=?", {"", "F"}},
        {"SELECT A FROM T WHERE T.X = :\"Mixed name\"", "SELECT A FROM T WHERE T.X = ?", {"Mixed name"}},
        // time literals and casts keep their colons
        {"SELECT CAST('12:30:00' AS TIME), A::B FROM T", "SELECT CAST('12:30:00' AS TIME), A::B FROM T", {}},
        {"CREATE PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS BEGIN B = :A; SUSPEND; END",
         "CREATE PROCEDURE P (A INTEGER) RETURNS (B INTEGER) AS BEGIN B = :A; SUSPEND; END", {}},
        {"/* x */ create or alter trigger TR for T before insert as begin new.a = :x; end",
         "/* x */ create or alter trigger TR for T before insert as begin new.a = :x; end", {}},
        {"EXECUTE BLOCK (P INTEGER = :P) RETURNS (R INTEGER) AS DECLARE X INTEGER; BEGIN R = :P; SUSPEND; END",
         "EXECUTE BLOCK (P INTEGER = ?) RETURNS (R INTEGER) AS DECLARE X INTEGER; BEGIN R = :P; SUSPEND; END", {"P"}},
        {"SELECT 'unterminated :X", "SELECT 'unterminated :X", {}},
    };
    for (const Case& c : cases) {
        const sql::ParsedSql p = sql::parseParams(c.in);
        EXPECT_EQ(p.text, c.out) << c.in;
        // Letter case is compared too: :b must come out as b, not B.
        EXPECT_EQ(p.names, c.names) << c.in;
    }
}

}  // namespace
