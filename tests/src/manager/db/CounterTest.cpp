// Server-kept counters through the LK_ and LN_ procedures.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "manager/db/CounterDB.h"

using namespace mng;

using CounterTest = LibTest;
INSTANTIATE_TEST_SUITE_P(Libs, CounterTest, ::testing::Values(1, 2));

// The second constructor argument picks the family: true works on the LK_ tables and procedures,
// false on the LN_ ones. Both use the same system and code here, so the differing results show
// that the two are kept apart.
TEST_P(CounterTest, TakesAndAppliesValuesOfEitherFamily) {
    fx.exec("insert into LK_LICZNIKI(ID_SYSTEMU,ROK,KOD_LICZNIKA) values(37,0,'Mr')");
    // The update scripts ship the row of "Mr" (system 37, year 0): set to a value of its own.
    fx.exec("update or insert into LN_LICZNIKI(ID_SYSTEMU,ROK,KOD_LICZNIKA,WARTOSC) values(37,0,'Mr',100) "
            "matching (ID_SYSTEMU,ROK,KOD_LICZNIKA)");
    start();
    CounterDB lk(SysID(37), true);
    CounterPair p("Mr");
    // Each call takes a new value from the server and also stores it in the pair. After two calls
    // p holds 2, which is the value applyValue(p) confirms in ZATWIERDZONA.
    EXPECT_EQ(lk.getValue(p), 1);
    EXPECT_EQ(lk.getValue(p), 2);
    EXPECT_EQ(p.getValue(), 2);
    lk.applyValue(p);
    EXPECT_EQ(fx.scalar("select ZATWIERDZONA from LK_LICZNIKI where ID_SYSTEMU = 37").toInt(), 2);
    CounterDB ln(SysID(37), false);
    CounterPair q("Mr");
    // The LN_ row was set to 100, so the next value is 101, unaffected by the two values taken
    // from LK_.
    EXPECT_EQ(ln.getValue(q), 101);
    ln.applyValue("Mr", 101);
    EXPECT_EQ(fx.scalar("select ZATWIERDZONA from LN_LICZNIKI where ID_SYSTEMU = 37 and KOD_LICZNIKA = 'Mr'").toInt(), 101);
}

TEST_P(CounterTest, UnknownCodeIsRefusedWithoutTakingAValue) {
    start();
    CounterDB c(SysID(37), true);
    CounterPair p("Xx");
    try {
        c.getValue(p);
        // Reached only if getValue did not throw; FAIL ends the test there.
        FAIL();
    } catch (const VKECounterDB& e) {
        EXPECT_EQ(e.getMessage(), "Licznik o podanym kodzie nie istnieje!");
        EXPECT_EQ(e.getDescription(), "ID systemu: 37\nRok podatkowy: 0\nKod licznika: Xx");
        // The line is part of the error data the exception carries. It differs from the 234
        // expected once the retries are used up, so it tells the two failures apart.
        EXPECT_EQ(e.getLine(), 195);
    }
    // A check answering 2 is a missing counter too; the take procedure is never called.
    fx.exec("create generator G_CALLS");
    fx.exec("alter procedure LK_CHECK_CODE (IDSYSTEMU INTEGER, ROK INTEGER, KODLICZNIKA VARCHAR(20)) "
            "returns (KODBLEDU INTEGER) as begin KODBLEDU = 2; end");
    // The replaced procedure advances a generator on each call. Generators are not undone by a
    // rollback, so even a call whose transaction was rolled back would be counted.
    fx.exec("alter procedure LK_GET_VALUE (IDSYSTEMU INTEGER, ROK INTEGER, KODLICZNIKA VARCHAR(20)) "
            "returns (WARTOSC INTEGER) as begin WARTOSC = gen_id(G_CALLS, 1); end");
    EXPECT_THROW(c.getValue(p), VKECounterDB);
    // A step of 0 reads the generator without advancing it.
    EXPECT_EQ(fx.scalar("select gen_id(G_CALLS, 0) from rdb$database").toInt(), 0);
}

TEST_P(CounterTest, TakeIsRetriedUpToElevenTimes) {
    // The counter's row must exist, or the code check would refuse "Mr" before the take procedure
    // is reached.
    fx.exec("update or insert into LN_LICZNIKI(ID_SYSTEMU,ROK,KOD_LICZNIKA) values(37,0,'Mr') "
            "matching (ID_SYSTEMU,ROK,KOD_LICZNIKA)");
    fx.exec("create generator G_CALLS");
    fx.exec("create exception E_ZAJETY 'Licznik zajęty'");
    // Fails on the first ten calls, succeeds on the eleventh (generators survive rollbacks).
    fx.exec("alter procedure LN_GET_VALUE (IDSYSTEMU INTEGER, ROK INTEGER, KODLICZNIKA VARCHAR(20)) "
            "returns (WARTOSC INTEGER) as declare n integer; begin n = gen_id(G_CALLS, 1); "
            "if (n <= 10) then exception E_ZAJETY; WARTOSC = 500 + n; end");
    start();
    CounterDB c(SysID(37), false);
    CounterPair p("Mr");
    // The eleventh call gets n = 11, passes the n <= 10 test and returns 500 + 11 = 511.
    EXPECT_EQ(c.getValue(p), 511);
    // Eleven failures: the error after exactly eleven calls, the pair's value untouched.
    fx.exec("set generator G_CALLS to -11");
    // The starting value -1 is one the procedure does not return, so a pair that was overwritten
    // would show.
    CounterPair q("Mr", -1);
    try {
        c.getValue(q);
        FAIL();
    } catch (const VKECounterDB& e) {
        EXPECT_EQ(e.getTitle(), "Błąd przy próbie pobrania wartości z licznika");
        EXPECT_NE(e.getMessage().find("Licznik zajęty"), std::string::npos) << e.getMessage();
        EXPECT_EQ(e.getLine(), 234);
    }
    // From -11, eleven calls move the generator through -10 up to 0, and each of them fails since
    // n <= 10. Ten calls would leave -1 and twelve would leave 1.
    EXPECT_EQ(fx.scalar("select gen_id(G_CALLS, 0) from rdb$database").toInt(), 0);
    EXPECT_EQ(q.getValue(), -1);
}

TEST_P(CounterTest, ApplyFailureIsDescribedWithTheValue) {
    start();
    fx.exec("create exception E_APPLY 'Nie wolno'");
    fx.exec("alter procedure LK_APPLY_VALUE (IDSYSTEMU INTEGER, ROK INTEGER, KODLICZNIKA VARCHAR(20), WARTOSC INTEGER) "
            "as begin exception E_APPLY; end");
    CounterDB c(SysID(37), true);
    try {
        // This overload takes code and value directly. The value is then added as a fourth line to
        // the description, which a failed take does not have.
        c.applyValue("Mr", 7);
        FAIL();
    } catch (const VKECounterDB& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas próby zatwierdzenia wartości licznika");
        EXPECT_EQ(e.getDescription(), "ID systemu: 37\nRok podatkowy: 0\nKod licznika: Mr\nWartość: 7");
        EXPECT_EQ(e.className(), "VKECounterDB");
    }
}
