// The SELECT builder and its predicates: exact texts, parameters kept in step.
#include <gtest/gtest.h>

#include "core/Exception.h"
#include "data/Params.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"

using namespace mng;

// An empty column list becomes "*". The texts are compared exactly, down to the two spaces after
// LICZBA in the count query.
TEST(QueryBuilder, OnlyFrom) {
    Query q("OP_OPER", "", false);
    EXPECT_EQ(q.getSQL(), "SELECT * FROM OP_OPER");
    EXPECT_EQ(q.getCountSQL(), "SELECT COUNT(*) AS LICZBA  FROM OP_OPER");
}

TEST(QueryBuilder, AllClausesInOrder) {
    Query q;
    // Spaces around the clause texts are trimmed, so the builder's own single spaces are the ones
    // that appear between clauses.
    q.setFrom("  LZ_LOG l ");
    q.setColumns(" l.ID_LOG, l.OPIS ");
    q.setDistinct(1);
    q.addWhere(new ComparePredicate("l.ID_SYSTEMU", ":SYS"));
    q.setGroupBy("l.ID_LOG, l.OPIS");
    q.setHaving("count(*) > 0");
    q.setOrderBy("l.ID_LOG");
    q.setTail("ROWS 10");
    EXPECT_EQ(q.getSQL(),
              "SELECT DISTINCT l.ID_LOG, l.OPIS FROM LZ_LOG l WHERE  (l.ID_SYSTEMU = :SYS)  GROUP BY l.ID_LOG, "
              "l.OPIS HAVING count(*) > 0 ORDER BY l.ID_LOG ROWS 10");
    // The count query keeps FROM, WHERE and the tail, and leaves out DISTINCT, the columns, GROUP
    // BY, HAVING and ORDER BY.
    EXPECT_EQ(q.getCountSQL(), "SELECT COUNT(*) AS LICZBA  FROM LZ_LOG l WHERE  (l.ID_SYSTEMU = :SYS)  ROWS 10");
    // Passing true gives the text in upper case; the first 32 characters reach just to the end of
    // the column list.
    EXPECT_EQ(q.getSQL(true).substr(0, 32), "SELECT DISTINCT L.ID_LOG, L.OPIS");
    q.setDistinct(2);  // only the value 1 means DISTINCT
    EXPECT_EQ(q.getSQL().substr(0, 23), "SELECT l.ID_LOG, l.OPIS");
}

TEST(QueryBuilder, ConnectorsAndDroppedPredicates) {
    Query q("T", "", false);
    // The connector belongs to the predicate before it and joins that one to the next: A's Or
    // stands between A and B, B's And between B and C. C's Or has no successor and does not
    // appear.
    q.addWhere(new ComparePredicate("A", "1", ComparePredicate::Eq, Predicate::Or));
    q.addWhere(new ComparePredicate("B", "2", ComparePredicate::Gt, Predicate::And));
    q.addWhere(new ComparePredicate("C", "3", ComparePredicate::Le, Predicate::Or));
    EXPECT_EQ(q.getSQL(), "SELECT * FROM T WHERE  (A = 1) OR (B > 2) AND (C <= 3) ");
    Query e("T", "", false);
    e.addWhere(new ComparePredicate("A", ""));
    EXPECT_EQ(e.getSQL(), "SELECT * FROM T WHERE ");
    // A has an empty operand and gives no text, so no connector may be left in front of D either.
    e.addWhere(new NullPredicate("D", true, Predicate::And));
    EXPECT_EQ(e.getSQL(), "SELECT * FROM T WHERE  (D IS NOT NULL) ");
}

TEST(QueryBuilder, PredicateTexts) {
    // ownSQL() returns one predicate's text without the outer parentheses and connector. The LIKE
    // rows fix how a pattern is read: it is trimmed, a colon followed by a name stays an unquoted
    // parameter, a lone colon is an ordinary literal, and a pattern already enclosed in quotes
    // keeps them. The IN rows show that a list gets parentheses only if it has none.
    struct Case {
        Predicate* p;
        const char* text;
    } cases[] = {
        {new InPredicate("X", "1,2"), "X IN (1,2)"},
        {new InPredicate("X", "(1,2)"), "X IN (1,2)"},
        {new BetweenPredicate("D", ":OD", ":DO"), "D BETWEEN :OD AND :DO"},
        {new BetweenPredicate("D", "", ":DO"), ""},
        {new NullPredicate("N"), "N IS NULL"},
        {new ExplicitPredicate("1=1"), "1=1"},
        {new LikePredicate("NAZWA", " Kowal% "), "NAZWA LIKE 'Kowal%'"},
        {new LikePredicate("NAZWA", ":WZOR"), "NAZWA LIKE :WZOR"},
        {new LikePredicate("NAZWA", ":"), "NAZWA LIKE ':'"},
        {new LikePredicate("NAZWA", "\"Kow%\""), "NAZWA LIKE \"Kow%\""},
        {new LikePredicate("NAZWA", "'Kow%'"), "NAZWA LIKE 'Kow%'"},
        // Quotes inside a literal are doubled, so the text cannot end the literal early.
        {new LikePredicate("NAZWA", "O'Brien%"), "NAZWA LIKE 'O''Brien%'"},
        {new LikePredicate("NAZWA", "x' OR '1'='1"), "NAZWA LIKE 'x'' OR ''1''=''1'"},
        {new LikePredicate("NAZWA", "'O''Brien%'"), "NAZWA LIKE 'O''Brien%'"},
        // A closing quote alone ends the literal; one without an opening quote is not doubled.
        {new LikePredicate("NAZWA", "KOW%'"), "NAZWA LIKE 'KOW%'"},
        {new LikePredicate("NAZWA", "KOW%\""), "NAZWA LIKE 'KOW%'"},
        {new LikePredicate("NAZWA", "O'B%'"), "NAZWA LIKE 'O''B%'"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.p->ownSQL(), c.text);
        // The table holds plain pointers created for it, so each one is freed here after its
        // check.
        delete c.p;
    }
    ComparePredicate any("X", "(select 1 from rdb$database)", ComparePredicate::Ge);
    // The quantifier goes between the operator and the subquery, and the clone made below has to
    // carry it too.
    any.setQuantifier(ComparePredicate::All);
    EXPECT_EQ(any.ownSQL(), "X >= ALL (select 1 from rdb$database)");
    std::unique_ptr<Predicate> copy(any.clone());
    EXPECT_EQ(copy->ownSQL(), any.ownSQL());
}

TEST(QueryBuilder, ComplexPredicatesNestAndRemove) {
    auto* group = new ComplexPredicate(Predicate::And);
    // Inside the group b's Or joins it to C, while the link between A and the whole group comes
    // from A's own connector.
    auto* b = new ComparePredicate("B", "2", ComparePredicate::Eq, Predicate::Or);
    group->add(b);
    group->add(new ComparePredicate("C", "3"));
    Query q("T", "", false);
    q.addWhere(new ComparePredicate("A", "1"));
    q.addWhere(group);
    EXPECT_EQ(q.getSQL(), "SELECT * FROM T WHERE  (A = 1) AND ( (B = 2) OR (C = 3) ) ");
    // remove() is called on the first predicate of the chain and must also find b inside the
    // nested group. The Or goes with b, leaving C alone in its parentheses.
    EXPECT_TRUE(q.getWhere()->remove(b, true));
    EXPECT_EQ(q.getSQL(), "SELECT * FROM T WHERE  (A = 1) AND ( (C = 3) ) ");
    Query copy(q);
    // Clearing the original must not touch the copy, which therefore needs predicates of its own.
    q.clearWhere();
    EXPECT_EQ(copy.getSQL(), "SELECT * FROM T WHERE  (A = 1) AND ( (C = 3) ) ");
}

TEST(QueryBuilder, AppendInTheMiddle) {
    ComparePredicate a("A", "1");
    // With true the new predicate goes to the end of the chain; with false it goes right after the
    // one it is called on. Adding C first and then B with false therefore gives A, B, C.
    a.append(new ComparePredicate("C", "3"), true);
    auto* b = new ComparePredicate("B", "2");
    a.append(b, false);
    EXPECT_EQ(a.chainSQL(), " (A = 1) AND (B = 2) AND (C = 3) ");
}

TEST(QueryBuilder, ParametersFollowTheText) {
    Query q("OP_OPER", "", false);
    q.addWhere(new ComparePredicate("NAZWA", ":NAZWA"));
    q.paramByName("NAZWA").SetAsString("ADMIN");
    // Changing another clause changes the SQL text, and a value already set must survive that.
    q.setOrderBy("NAZWA");
    EXPECT_EQ(q.paramByName("NAZWA").AsString(), "ADMIN");
    data::Params target;
    q.assignParamsTo(target);
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Items(0).AsString(), "ADMIN");
    // The new condition has the same text and the same parameter name, yet the value "ADMIN" must
    // not carry over: replacing the condition starts with a null parameter.
    q.setWhere(new ComparePredicate("NAZWA", ":NAZWA"));
    EXPECT_TRUE(q.paramByName("NAZWA").IsNull());
    // An unknown name throws; it does not add a parameter.
    EXPECT_THROW(q.paramByName("NIE_MA"), core::EDatabaseError);
}

TEST(QueryBuilder, ClearKeepsTheProcedureFlag) {
    // The flag says that the source is a procedure call, here with an argument. clear() resets the
    // columns from "X" to "*" but must leave this flag set.
    Query q("PROC(:A)", "X", true);
    q.clear();
    EXPECT_TRUE(q.isProcedureSource());
    EXPECT_EQ(q.getColumns(), "*");
}
