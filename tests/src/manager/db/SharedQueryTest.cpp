// The SELECT builder as a shared handle (copy on write), EXISTS conditions, the stream-style
// builder and the parameter helpers, run on a real embedded database.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/DbUtils.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryBuilder.h"
#include "manager/db/QueryBuilderImpl.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"

using namespace mng;

namespace {
// Three rows go to system 7777 and one to 7778, so a query bound to 7777 has to leave a row out.
// The record count of 3 and the texts "Dodanie" and "Zmiana" expected further down come from here.
void addOperations(DbFixture& fx) {
    fx.exec("insert into LZ_OPERACJE values (7777, 1, 'Dodanie')");
    fx.exec("insert into LZ_OPERACJE values (7777, 2, 'Zmiana')");
    fx.exec("insert into LZ_OPERACJE values (7777, 3, 'Usunięcie')");
    fx.exec("insert into LZ_OPERACJE values (7778, 1, 'Inny system')");
}
}  // namespace

TEST(SharedQuery, TextsOfTheParts) {
    Query q("LZ_OPERACJE", "");
    // An empty column list gives * as the select list.
    EXPECT_EQ(q.getSQL(), "SELECT * FROM LZ_OPERACJE");
    // Blanks and the tab are cut at both ends of the list, while the two blanks after the comma
    // stay: the inside of the text is passed on as given.
    q.setColumns("  ID_SYSTEMU,  OPIS \t");
    EXPECT_EQ(q.columns(), "ID_SYSTEMU,  OPIS");
    q.setDistinct(true);
    q.addWhere(new ComparePredicate("ID_SYSTEMU", ":SYS"));
    q.setOrderBy("OPIS");
    // The texts are compared to the letter. A condition comes in its own brackets with a blank on
    // both sides, hence two blanks after WHERE and two before ORDER BY.
    EXPECT_EQ(q.getSQL(), "SELECT DISTINCT ID_SYSTEMU,  OPIS FROM LZ_OPERACJE WHERE  (ID_SYSTEMU = :SYS)  ORDER BY OPIS");
    // count: no select list, DISTINCT or ORDER BY; two blanks before FROM
    EXPECT_EQ(q.getCountSQL(), "SELECT COUNT(*) AS LICZBA  FROM LZ_OPERACJE WHERE  (ID_SYSTEMU = :SYS) ");
    EXPECT_EQ(q.from(), "LZ_OPERACJE");
}

// A FROM that gives its rows in order: the same ORDER BY is not sent, another one is; the
// count reads its own FROM; a new FROM forgets both.
TEST(SharedQuery, SourceOrderLeavesOutTheSameOrderBy) {
    Query q("P(:X) O LEFT JOIN T ON (T.ID = O.ID)", "T.*");
    // The first argument is the order that may be left out, the second the FROM for the count: "T"
    // replaces the join in getCountSQL(), while getSQL() keeps the join.
    q.setSourceOrder("T.NAZWA", "T");
    q.addWhere(new ComparePredicate("T.K", ":X"));
    q.setOrderBy("T.NAZWA");
    EXPECT_EQ(q.getSQL(), "SELECT T.* FROM P(:X) O LEFT JOIN T ON (T.ID = O.ID) WHERE  (T.K = :X) ");
    EXPECT_EQ(q.getCountSQL(), "SELECT COUNT(*) AS LICZBA  FROM T WHERE  (T.K = :X) ");
    q.setOrderBy("T.NIP");
    EXPECT_EQ(q.getSQL(), "SELECT T.* FROM P(:X) O LEFT JOIN T ON (T.ID = O.ID) WHERE  (T.K = :X)  ORDER BY T.NIP");
    // Back to the order that was left out above. If the clause shows up in the next text, it is
    // the new FROM that brought it back, not a different ORDER BY.
    q.setOrderBy("T.NAZWA");
    q.setFrom("T");
    EXPECT_EQ(q.getSQL(), "SELECT T.* FROM T WHERE  (T.K = :X)  ORDER BY T.NAZWA");
    // clear() has to drop the source order as well. Were it kept, the FROM and ORDER BY set after
    // it would give a text without its ORDER BY clause.
    q.setSourceOrder("T.NAZWA");
    q.clear();
    q.setFrom("T");
    q.setOrderBy("T.NAZWA");
    EXPECT_EQ(q.getSQL(), "SELECT * FROM T ORDER BY T.NAZWA");
}

TEST(SharedQuery, ChangeThroughOneHandleLeavesTheOtherAlone) {
    Query a("LZ_OPERACJE", "OPIS");
    a.addWhere(new ComparePredicate("ID_SYSTEMU", ":SYS"));
    // Copying the handle makes both point to one shared query, which is why the use count is 2.
    Query b(a);
    EXPECT_EQ(a.useCount(), 2);
    // a value set through either sharing handle is seen by both
    b.paramByName("SYS").SetAsInteger(512);
    EXPECT_EQ(a.paramByName("SYS").AsInteger(), 512);

    // A change of the text splits the pair: b gets a query of its own first, so the count of a
    // falls to 1 and the new clause shows in b alone.
    b.setOrderBy("KOD_OPERACJI");
    EXPECT_EQ(a.useCount(), 1);
    EXPECT_EQ(a.getSQL(), "SELECT OPIS FROM LZ_OPERACJE WHERE  (ID_SYSTEMU = :SYS) ");
    EXPECT_EQ(b.getSQL(), "SELECT OPIS FROM LZ_OPERACJE WHERE  (ID_SYSTEMU = :SYS)  ORDER BY KOD_OPERACJI");
    EXPECT_EQ(b.paramByName("SYS").AsInteger(), 512);  // the private copy took the value along
    // After the split a value set through b no longer reaches a, unlike the 512 above, which both
    // handles saw.
    b.paramByName("SYS").SetAsInteger(9);
    EXPECT_EQ(a.paramByName("SYS").AsInteger(), 512);

    Query c;
    // Assignment shares the query just as copying does, so the condition added through c has to
    // split c from a before it is stored.
    c = a;
    c.addWhere(new NullPredicate("OPIS", true, Predicate::And));
    EXPECT_EQ(a.getSQL().find("OPIS IS NOT NULL"), std::string::npos);
}

TEST(SharedQuery, ParameterValuesSurviveTextChangesByName) {
    Query q("LZ_OPERACJE", "");
    q.addWhere(new ComparePredicate("ID_SYSTEMU", ":ID"));
    // The value is set before two changes of the text. Each change may bring another set of
    // parameters, and the 5 has to be carried over to the parameter of the same name.
    q.paramByName("ID").SetAsInteger(5);
    q.setFrom("LZ_OPERACJE o");
    EXPECT_EQ(q.paramByName("ID").AsInteger(), 5);
    q.addWhere(new ComparePredicate("KOD_OPERACJI", ":KOD"));
    EXPECT_EQ(q.paramByName("ID").AsInteger(), 5);
    // A parameter that the new condition brings in starts as null, while ID beside it keeps its 5.
    EXPECT_TRUE(q.paramByName("KOD").IsNull());
    // A name that does not occur in the text raises an error instead of giving a new parameter.
    EXPECT_THROW(q.paramByName("BRAK"), core::EDatabaseError);

    // handing the parameters over leaves the query as it was
    Query shared(q);
    // The second handle still shares the query here, so this change gives q a private copy. The
    // parameters handed over below come from that copy and must hold the value too.
    q.setOrderBy("OPIS");
    data::Params target;
    // STARY is put in beforehand to show that assignParams() replaces the list instead of adding
    // to it: afterwards the target holds ID and KOD, 2 in all, and STARY is gone.
    target.CreateParam("STARY");
    q.assignParams(target);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.ParamByName("ID").AsInteger(), 5);
    EXPECT_EQ(target.FindParam("STARY"), nullptr);
}

TEST(SharedQuery, ExistsIsBracketedOnce) {
    // A text without brackets gets a pair, one already bracketed gets no second pair. The case
    // "select 1 from T where (A)" ends with a bracket but does not begin with one, so it is
    // wrapped as a whole. An empty subquery gives an empty condition rather than "EXISTS ()".
    struct Case {
        std::string sub;
        bool negated;
        std::string text;
    } cases[] = {
        {"select 1 from T", false, " EXISTS (select 1 from T)"},
        {"(select 1 from T)", false, " EXISTS (select 1 from T)"},
        {"(select 1) union (select 2)", true, " NOT EXISTS (select 1) union (select 2)"},
        {"select 1 from T where (A)", true, " NOT EXISTS (select 1 from T where (A))"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        ExistsPredicate p(c.sub, c.negated);
        EXPECT_EQ(p.ownSQL(), c.text) << c.sub;
        // The caller owns what clone() returns, so it goes into a unique_ptr. The copy must carry
        // the negation along with the text, or NOT would be lost.
        std::unique_ptr<Predicate> copy(p.clone());
        EXPECT_EQ(copy->ownSQL(), c.text);
    }
}

TEST(SharedQuery, BuilderDerivesAndRunsWithoutTouchingTheCallersQuery) {
    DbFixture fx;
    fx.start(1);
    addOperations(fx);
    Query q("LZ_OPERACJE o", "o.OPIS");
    q.addWhere(new ComparePredicate("o.ID_SYSTEMU", ":SYS"));
    q.setOrderBy("o.KOD_OPERACJI");
    // The value is set on q before the builder is made from it. Nothing sets SYS again, so the
    // derived query has to take the 7777 over.
    q.paramByName("SYS").SetAsInteger(7777);

    Query sub("VK_REJESTR r", "r.ID_SYSTEMU");
    sub.addWhere(new ComparePredicate("r.ID_SYSTEMU", ":ADM"));
    // The subquery has a parameter of its own. addExists() must bring its value 1 into the outer
    // query along with the text, because ADM is not set anywhere else.
    sub.paramByName("ADM").SetAsInteger(1);

    qbu::QueryBuilder b(q);
    // addColumn() appends to the list taken over from q, and a where() with no operator streamed
    // before it is joined with AND.
    b << qbu::addColumn("o.KOD_OPERACJI") << qbu::where("o.KOD_OPERACJI < 3");
    b.impl().addExists(sub);
    EXPECT_EQ(b.query().getSQL(),
              "SELECT o.OPIS, o.KOD_OPERACJI FROM LZ_OPERACJE o WHERE  (o.ID_SYSTEMU = :SYS) AND (o.KOD_OPERACJI < 3) "
              "AND ( EXISTS (SELECT r.ID_SYSTEMU FROM VK_REJESTR r WHERE  (r.ID_SYSTEMU = :ADM) ))  ORDER BY "
              "o.KOD_OPERACJI");
    // The caller's query has the same text as before: the column, the condition and the EXISTS
    // went into the builder's own query.
    EXPECT_EQ(q.getSQL(), "SELECT o.OPIS FROM LZ_OPERACJE o WHERE  (o.ID_SYSTEMU = :SYS)  ORDER BY o.KOD_OPERACJI");
    QueryDB run;
    // SYS = 7777 drops "Inny system" and the code limit of 3 drops "Usunięcie", which leaves codes
    // 1 and 2 in that order. The EXISTS part needs a row for system 1 in VK_REJESTR, otherwise the
    // result would be empty.
    b.open(run);
    std::vector<std::string> got;
    // first() tells whether there is a row at all, so an empty result leaves the loop without a
    // pass.
    for (bool ok = run.first(); ok; ok = run.next()) got.push_back(run.fieldByName("OPIS").AsString());
    run.close();
    EXPECT_EQ(got, (std::vector<std::string>{"Dodanie", "Zmiana"}));

    // record count: same condition and values, no ORDER BY; the query keeps its own
    EXPECT_EQ(qbu::recordCount(q), 3);
    EXPECT_EQ(q.getOrderBy(), "o.KOD_OPERACJI");
}

TEST(SharedQuery, BuilderGroupsNegationAndMisuse) {
    Query q("T", "");
    qbu::QueryBuilder b(q);
    // OR applies to the whole bracket that follows it. Inside, B = 2 comes first and needs no
    // operator, and NOT covers C = 3 alone, joined by the default AND. The result reads: A, or
    // both B and not C.
    b << qbu::where("A = 1") << qbu::OR << '(' << qbu::where("B = 2") << qbu::NOT << qbu::where("C = 3") << ')';
    // The negation waits for the next predicate. NullPredicate is built with false, which stands
    // for IS NULL, and comes out as IS NOT NULL: it takes the negation into its own text, whereas
    // a where() text gets NOT put in front of it.
    b.impl().setNot();
    b.impl().addCondition(new NullPredicate("D", false, Predicate::And));
    EXPECT_EQ(b.query().getSQL(),
              "SELECT * FROM T WHERE  (A = 1) OR ( (B = 2) AND (NOT  (C = 3) ) ) AND (D IS NOT NULL) ");

    // The query had no column list, so the first name replaces the * and the second one brings the
    // comma.
    b.impl().addColumn("A");
    b.impl().addColumn("B");
    EXPECT_EQ(b.query().columns(), "A, B");

    // q is still without a condition, since the builder above worked on its own query. The new
    // builder therefore has no open bracket and no predicate, so neither the ')' nor the AND below
    // has anything to refer to.
    qbu::QueryBuilder fresh(q);
    try {
        fresh << ')';
        ADD_FAILURE();
    } catch (const VKEDefault& e) {
        EXPECT_EQ(e.getMessage(), "Próba zamknięcia nawiasu, który nie został otwarty");
    }
    try {
        fresh << qbu::AND;
        ADD_FAILURE();
    } catch (const VKEDefault& e) {
        EXPECT_EQ(e.getMessage(), "Próba użycia operatora AND/OR przy nieokreślonym predykacie");
    }
    try {
        // Round brackets are the characters that may be streamed. The refused one is named in the
        // details, apart from the message.
        fresh << 'x';
        ADD_FAILURE();
    } catch (const VKEDefault& e) {
        EXPECT_EQ(e.getMessage(), "Błąd podczas wstawiania do zapytania pojedynczego znaku");
        EXPECT_EQ(e.getDetails(), "Dopuszczalne są tylko nawiasy okrągłe (wstawiany znak: x)");
    }
}

TEST(SharedQuery, TypedSettersAndParameterMerge) {
    DbFixture fx;
    ConnectionMan& c = fx.start(1);
    Query q("T", "");
    q.addWhere(new ComparePredicate("A", ":A"));
    qbu::QueryBuilder b(q);
    // No connection is passed here, yet the type of the parameter comes from one. Without a
    // connection the same call raises VKEDefault, as the next test shows.
    b.impl().setParam(":A", 7);  // the leading colon is ignored
    EXPECT_EQ(b.query().getSQL().find(":A") != std::string::npos, true);
    // query() gives a const reference, and the cast lets the test reach the parameter through it.
    // It is used for reading here and must not become a way to change the builder's query.
    EXPECT_EQ(const_cast<Query&>(b.query()).paramByName("A").AsInteger(), 7);
    EXPECT_EQ(const_cast<Query&>(b.query()).paramByName("A").DataType(), c.fieldType(fkInteger));

    data::Param fresh("X");
    // This call sets the type alone, so the parameter is still null afterwards.
    setParamTypeInt(&c, &fresh);
    EXPECT_EQ(fresh.DataType(), c.fieldType(fkInteger));
    EXPECT_TRUE(fresh.IsNull());
    data::Param held("Y");
    // Type and value are both set beforehand, which makes this a bound parameter for the setter
    // below.
    held.SetDataType(data::FieldType::ftSmallint);
    held.SetValue(core::Variant(1));
    setParamInt(&c, &held, 42);  // a bound parameter keeps its type
    EXPECT_EQ(held.DataType(), data::FieldType::ftSmallint);
    EXPECT_EQ(held.AsInteger(), 42);
    setParamString(&c, nullptr, "nic");  // a missing parameter is no error

    // B stands in both lists, A in the source alone and C in the target alone. After copyParams()
    // B has taken the value 2 in its old place, C has stayed and A is appended at the end, so the
    // order is B, C, A.
    data::Params source, target;
    source.CreateParam("A").SetAsInteger(1);
    source.CreateParam("B").SetAsInteger(2);
    target.CreateParam("B");
    target.CreateParam("C");
    copyParams(target, source, false);
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target.Items(0).Name(), "B");
    EXPECT_EQ(target.Items(0).AsInteger(), 2);
    EXPECT_EQ(target.Items(1).Name(), "C");
    EXPECT_EQ(target.Items(2).Name(), "A");
    // The source still has its two parameters: they were copied, not moved.
    EXPECT_EQ(source.Count(), 2);

    // Names match without regard to case, and repeated names are paired in order: "X" gives 1 to
    // the first target and "x" gives 2 to the second. Looking up the first match each time would
    // leave the second target without its value.
    data::Params twoX, intoX;
    twoX.CreateParam("X").SetAsInteger(1);
    twoX.CreateParam("x").SetAsInteger(2);
    intoX.CreateParam("X");
    intoX.CreateParam("X");
    copyParams(intoX, twoX, false);
    EXPECT_EQ(intoX.Items(0).AsInteger(), 1);
    EXPECT_EQ(intoX.Items(1).AsInteger(), 2);
}

TEST(SharedQuery, TypedSettersWithoutAConnectionRaiseTheFrameworksError) {
    // The assertion comes first and is fatal because ManagerDB is shared by the whole process. A
    // connection still held there from an earlier test would remove the condition that the checks
    // below rest on.
    ASSERT_EQ(ManagerDB::instance().getConnectionMan(), nullptr);
    data::Param p("P");
    // The parameter exists, so the missing connection is the cause of the error. The opposite
    // case, a connection but no parameter, passed quietly in the test above.
    EXPECT_THROW(setParamTypeInt(nullptr, &p), VKEDefault);
    EXPECT_THROW(setParamInt(nullptr, &p, 1), VKEDefault);
    EXPECT_THROW(setParamDouble(nullptr, &p, 1.5), VKEDefault);
    EXPECT_THROW(setParamCurrency(nullptr, &p, core::Currency()), VKEDefault);
    EXPECT_THROW(setParamDate(nullptr, &p, core::TDateTime()), VKEDefault);
    EXPECT_THROW(setParamString(nullptr, &p, "x"), VKEDefault);
    Query q("T", "");
    q.addWhere(new ComparePredicate("A", ":A"));
    qbu::QueryBuilder b(q);
    EXPECT_THROW(b.impl().setParam("A", 7), VKEDefault);
}

TEST(SharedQuery, FieldChangesAndKeyFields) {
    DbFixture fx;
    fx.start(1);
    fx.exec("insert into LZ_OPERACJE values (7777, 1, null)");
    fx.exec("insert into LZ_OPERACJE values (7777, 2, 'Zmiana')");
    StreamDB s;
    s.openSQL("select * from LZ_OPERACJE where ID_SYSTEMU = 7777 order by KOD_OPERACJI");
    // The reference is taken once and kept: after next() the same field object stands for the
    // second row.
    data::Field& opis = s.fieldByName("OPIS");
    s.edit();
    opis.SetAsString("Dodanie");  // null to a value
    EXPECT_TRUE(isFieldChanged(&opis));
    // Changed means different from the value that was read, not merely touched. The row was read
    // with null, so clearing the field takes the change back.
    opis.Clear();  // back to null
    EXPECT_FALSE(isFieldChanged(&opis));
    s.post();
    s.next();
    s.edit();
    opis.Clear();  // a value to null
    EXPECT_TRUE(isFieldChanged(&opis));
    opis.SetAsString("Zmiana");
    EXPECT_FALSE(isFieldChanged(&opis));
    EXPECT_FALSE(isFieldChanged(nullptr));
    s.cancel();

    // The list is split at semicolons and the blanks around a name are dropped. BRAK is no field
    // of this set and is passed over without an error, and OPIS, which is not listed, gets no key
    // flag.
    setKeyFields(&s.dataSet(), "ID_SYSTEMU; BRAK ;KOD_OPERACJI");
    EXPECT_TRUE(s.fieldByName("ID_SYSTEMU").GetProviderFlags() & data::pfInKey);
    EXPECT_TRUE(s.fieldByName("KOD_OPERACJI").GetProviderFlags() & data::pfInKey);
    EXPECT_FALSE(opis.GetProviderFlags() & data::pfInKey);
}
