// Transactions, the TransactionMan mode table and the query handle's transaction rules,
// on both library kinds.
#include <gtest/gtest.h>

#include <stdexcept>

#include "DbFixture.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/config/VKException.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StoredProcDB.h"
#include "manager/db/TransactionDB.h"
#include "manager/db/TransactionMan.h"
#include "manager/db/dbx/SQLConnection.h"
#include "manager/db/dbx/TransactionDB_DBX.h"

using namespace mng;

namespace {
// The two inserts use different codes, so they never collide. No other row has system 77, so
// counting its rows tells which inserts were committed.
const char* kInsert = "insert into LZ_OPERACJE(ID_SYSTEMU,KOD_OPERACJI,OPIS) values(77,1,'a')";
const char* kInsert2 = "insert into LZ_OPERACJE(ID_SYSTEMU,KOD_OPERACJI,OPIS) values(77,2,'b')";
}  // namespace

using TransactionTest = LibTest;
// Each test runs with library kinds 1 and 2. Where the results differ, as with the function name
// in an error, the test asks GetParam().
INSTANTIATE_TEST_SUITE_P(Libs, TransactionTest, ::testing::Values(1, 2));

TEST_P(TransactionTest, ExecuteOutsideATransactionCommitsAtOnce) {
    start();
    QueryDB q;
    q.execSQL(kInsert);
    // The query began a transaction for this one statement and has already ended it.
    EXPECT_FALSE(q.inTransaction());
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
    QueryDB other;
    other.execSQL(kInsert2);
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 2);
}

TEST_P(TransactionTest, QueriesOfOneTransactionCommitOrRollBackTogether) {
    start();
    {
        TransactionDB tx;
        tx.startTransaction();
        // Both queries belong to tx, so neither of them commits after its execute(), unlike the
        // separate queries in the test above.
        auto a = tx.newQuery(kInsert, nullptr);
        auto b = tx.newQuery(kInsert2, nullptr);
        a->execute();
        b->execute();
        EXPECT_TRUE(tx.isActive());
        // The count is read from outside tx and sees committed rows alone, so it is 0 even though
        // both inserts have run.
        EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 0);
        tx.rollback();
        EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 0);
        tx.startTransaction();
        // The same two query objects run again in the new transaction. Their keys are free because
        // the rollback removed the first attempt.
        a->execute();
        b->execute();
        tx.commit();
    }
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 2);
}

TEST_P(TransactionTest, DestroyingAnOpenTransactionCommitsItButNotWhileUnwinding) {
    start();
    {
        TransactionDB tx;
        tx.startTransaction();
        // No commit() follows: the block ends with the transaction open, and the destructor has to
        // commit it.
        tx.newQuery(kInsert, nullptr)->execute();
    }
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
    try {
        TransactionDB tx;
        tx.startTransaction();
        tx.newQuery(kInsert2, nullptr)->execute();
        // The exception destroys tx while the stack unwinds, and this time the destructor must
        // roll back. The count stays at 1, the row of the first block.
        throw std::runtime_error("przerwane");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
}

// One transaction goes through all the modes, and each block starts from the state that the one
// before left. 'S' leaves it open for the loop, 'A' ends it, and 'N' opens another that is rolled
// back by hand. Moving a block changes what the later ones test.
TEST_P(TransactionTest, GuardModes) {
    start();
    TransactionDB tx;
    // 'D': commits what it started; rolls back when left without commit.
    {
        TransactionMan<TransactionDB> g(tx, 'D');
        EXPECT_TRUE(tx.isActive());
        tx.newQuery(kInsert, nullptr)->execute();
        g.commit();
        EXPECT_FALSE(tx.isActive());
    }
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
    {
        TransactionMan<TransactionDB> g(tx, 'D');
        // There is no commit() in this block, so the guard takes the second insert back and the
        // count stays at 1.
        tx.newQuery(kInsert2, nullptr)->execute();
    }
    EXPECT_FALSE(tx.isActive());
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
    // 'S': commit() leaves the started transaction open.
    {
        TransactionMan<TransactionDB> g(tx, 'S');
        g.commit();
    }
    EXPECT_TRUE(tx.isActive());
    // Inside a caller's transaction 'D', 'S' and 'N' leave it alone, also on failure.
    for (int mode : {'D', 'S', 'N'}) {
        TransactionMan<TransactionDB> g(tx, mode);
        // The transaction was open before the guard came, so it does not belong to the guard, and
        // the end of the loop body leaves it running.
        EXPECT_FALSE(g.owns());
    }
    EXPECT_TRUE(tx.isActive());
    // 'A' owns the caller's transaction: leaving without commit rolls it back.
    tx.newQuery(kInsert2, nullptr)->execute();
    {
        TransactionMan<TransactionDB> g(tx, 'A');
        EXPECT_TRUE(g.owns());
    }
    EXPECT_FALSE(tx.isActive());
    // The second insert ran before the guard was made, and the rollback took it back all the same:
    // 'A' ends the whole transaction, not just the work done under the guard.
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
    // 'N' starts but never ends.
    {
        TransactionMan<TransactionDB> g(tx, 'N');
        // The guard does not own even the transaction it has just begun, so the caller has to end
        // it, as the rollback below does.
        EXPECT_FALSE(g.owns());
    }
    EXPECT_TRUE(tx.isActive());
    tx.rollback();
    // noStart: nothing is started.
    {
        TransactionMan<TransactionDB> g(tx, 'D', true);
        // tx was closed beforehand, so without the third argument mode 'D' would have started a
        // transaction here.
        EXPECT_FALSE(tx.isActive());
    }
    // commit and rollback with nothing open do nothing.
    EXPECT_NO_THROW(tx.commit());
    EXPECT_NO_THROW(tx.rollback());
}

TEST_P(TransactionTest, AGuardLeftByAnExceptionRollsBack) {
    start();
    TransactionDB tx;
    try {
        TransactionMan<TransactionDB> g(tx, 'D');
        tx.newQuery(kInsert, nullptr)->execute();
        // The guard is left by unwinding instead of at the end of its block, and the outcome must
        // be the same as for 'D' without a commit.
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(tx.isActive());
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 0);
}

TEST_P(TransactionTest, OpenStartsATransactionAndCloseCommitsIt) {
    start();
    QueryDB q;
    q.setSQL("select * from VK_REJESTR order by ID_SYSTEMU");
    q.open();
    EXPECT_TRUE(q.inTransaction());
    EXPECT_TRUE(q.isActive());
    q.open();  // already open: nothing changes
    EXPECT_TRUE(q.first());
    EXPECT_EQ(q.fieldByName("ID_SYSTEMU").AsInteger(), 1);
    EXPECT_TRUE(q.next());
    // open() began the transaction, so close() has to end it.
    q.close();
    EXPECT_FALSE(q.inTransaction());
    // setSQL on an open query ends what open started.
    q.open();
    q.setSQL("select * from VK_REJESTR where ID_SYSTEMU = -1");
    EXPECT_FALSE(q.inTransaction());
    q.open();
    // No system has the number -1. The query is open without rows, and first() and next() then
    // answer false instead of raising an error.
    EXPECT_TRUE(q.isEmpty());
    EXPECT_FALSE(q.first());
    EXPECT_FALSE(q.next());
    q.close();
}

TEST_P(TransactionTest, QueryInACallersTransactionLeavesItOpen) {
    start();
    TransactionDB tx;
    tx.startTransaction();
    // The query is tied to tx, which is already active, so open() starts nothing and close() has
    // nothing to end.
    QueryDB q(tx, "select * from VK_REJESTR", nullptr);
    q.open();
    q.close();
    EXPECT_TRUE(tx.isActive());
    QueryDB w(tx, kInsert, nullptr);
    // On a query of its own this insert would be committed at once. Here it waits for the caller,
    // whose rollback removes it.
    w.execute();
    tx.rollback();
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 0);
}

TEST_P(TransactionTest, FailingExecuteRaisesWithItsSqlAndLeavesNothing) {
    start();
    QueryDB q;
    // The table already has a row for system 1 with code 11, so the server refuses this key.
    const std::string bad = "insert into LZ_OPERACJE(ID_SYSTEMU,KOD_OPERACJI,OPIS) values(1,11,'duplikat')";
    try {
        q.execSQL(bad);
        FAIL();
    } catch (const VKEDatabase& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas wykonywania zapytania");
        EXPECT_EQ(e.getQuery(), bad);
        EXPECT_NE(e.getMessage(), e.getTitle());  // the server's text is the message
        EXPECT_EQ(e.getFunction(), GetParam() == 1 ? "QueryDB_DBX::execute" : "QueryDB_IBX::execute");
    }
    // The transaction that execute() began for itself is also ended on failure, so the handle is
    // not left inside it.
    EXPECT_FALSE(q.inTransaction());
    // Inside a caller's transaction the failure leaves that transaction open.
    TransactionDB tx;
    tx.startTransaction();
    auto w = tx.newQuery(kInsert, nullptr);
    w->execute();
    auto f = tx.newQuery(bad, nullptr);
    // Just this statement fails. The insert done before it stays in the transaction, and the
    // caller may still commit it, which gives the count of 1.
    EXPECT_THROW(f->execute(), VKEDatabase);
    EXPECT_TRUE(tx.isActive());
    tx.commit();
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
    QueryDB o;
    o.setSQL("select * from NIE_MA_TAKIEJ");
    try {
        // The unknown table is reported when the query is opened, under another title than a
        // failed execute(), and again no transaction is left over.
        o.open();
        FAIL();
    } catch (const VKEDatabase& e) {
        EXPECT_EQ(e.getTitle(), "Błąd podczas otwierania zapytania");
    }
    EXPECT_FALSE(o.inTransaction());
}

TEST_P(TransactionTest, ParametersAreBoundNotPasted) {
    start();
    QueryDB q;
    q.setSQL("insert into LZ_OPERACJE(ID_SYSTEMU,KOD_OPERACJI,OPIS) values(:S,:K,:O)");
    q.paramByName("S").SetAsInteger(77);
    q.paramByName("K").SetAsInteger(5);
    // Pasted into the statement, the quote would end the literal and the rest would be read as
    // SQL. Bound as a value, the text comes back letter for letter.
    q.paramByName("O").SetAsString("O'Brien; drop table LZ_LOG");
    q.execute();
    EXPECT_EQ(fx.scalar("select OPIS from LZ_OPERACJE where ID_SYSTEMU=77").toString(), "O'Brien; drop table LZ_LOG");
}

TEST_P(TransactionTest, StoredProcedureRunsInItsTransaction) {
    start();
    // The counter that the procedure raises by one with each call. WARTOSC is 1 after the first
    // call, still 1 after the second, which is rolled back, and 2 after the third.
    fx.exec("insert into LK_LICZNIKI(ID_SYSTEMU,ROK,KOD_LICZNIKA) values(37,0,'Mr')");
    StoredProcDB p;
    p.setProcName("LK_GET_VALUE");
    // The order is name, prepare(), parameters, execute(), and the second object below keeps to it
    // as well.
    p.prepare();
    p.paramByName("IDSYSTEMU").SetAsInteger(37);
    p.paramByName("ROK").SetAsInteger(0);
    p.paramByName("KODLICZNIKA").SetAsString("Mr");
    p.execute();
    EXPECT_EQ(p.paramByName("WARTOSC").AsInteger(), 1);
    EXPECT_EQ(fx.scalar("select WARTOSC from LK_LICZNIKI where ID_SYSTEMU = 37").toInt(), 1);  // committed at once
    // Begun by hand, the transaction outlasts execute(), so the call can still be taken back. The
    // parameters set for the first call serve again.
    p.startTransaction();
    p.execute();
    p.rollback();
    EXPECT_EQ(fx.scalar("select WARTOSC from LK_LICZNIKI where ID_SYSTEMU = 37").toInt(), 1);
    {
        StoredProcDB q;
        q.setProcName("LK_GET_VALUE");
        q.prepare();
        q.paramByName("IDSYSTEMU").SetAsInteger(37);
        q.paramByName("ROK").SetAsInteger(0);
        q.paramByName("KODLICZNIKA").SetAsString("Mr");
        q.startTransaction();
        q.execute();
    }  // destroyed with the transaction open: committed
    EXPECT_EQ(fx.scalar("select WARTOSC from LK_LICZNIKI where ID_SYSTEMU = 37").toInt(), 2);
    StoredProcDB m;
    try {
        StoredProcDB::run(m, "NIE_MA_PROCEDURY");
        FAIL();
    } catch (const VKEDatabase& e) {
        // A procedure has no statement text to report, so the error carries the procedure name in
        // its place.
        EXPECT_EQ(e.getQuery(), "NIE_MA_PROCEDURY");
    }
}

// The connection-wide transaction of the Oracle mode, checked by its rules on Firebird.
TEST(TransactionSGL, OnlyTheObjectThatBeganTheTransactionEndsIt) {
    // The fixture supplies the database here, but the connection is built by hand instead of by
    // start(), because both kinds of transaction object need direct access to it.
    DbFixture fx;
    SQLConnection c;
    c.Params.add("Database=" + fx.testDb().path());
    c.Params.add("User_Name=SYSDBA");
    c.Params.add("ServerCharSet=WIN1250");
    c.open();
    // Both objects sit on one connection and share its transaction, so b is active as soon as a
    // has started.
    TransactionDB_SGL a(c), b(c);
    a.startTransaction();
    EXPECT_TRUE(b.isActive());
    b.startTransaction();  // joins
    // b joined a transaction that it did not begin, so its commit ends nothing. The work is
    // committed when a does so.
    b.commit();
    EXPECT_TRUE(a.isActive());
    a.commit();
    EXPECT_FALSE(b.isActive());
    // This kind does not join: a second start on the same object is an error.
    TransactionDB_MLT m(c);
    m.startTransaction();
    try {
        m.startTransaction();
        FAIL();
    } catch (const VKException& e) {
        EXPECT_EQ(e.getMessage(), "Transakcja jest już aktywna!");
    }
    // Ends what the first start began, so that m is not destroyed with a transaction open.
    m.rollback();
}

// The shared transaction of the Oracle mode ends as the other kinds do: destroyed while an
// exception unwinds it rolls back, destroyed normally it commits.
TEST(TransactionSGL, DestroyedWhileUnwindingRollsBack) {
    DbFixture fx;
    SQLConnection c;
    c.Params.add("Database=" + fx.testDb().path());
    c.Params.add("User_Name=SYSDBA");
    c.Params.add("ServerCharSet=WIN1250");
    c.open();
    {
        // The connection outlives t, so it can be asked afterwards whether the shared transaction
        // has really ended, and not merely the object that began it.
        TransactionDB_SGL t(c);
        t.startTransaction();
        t.newQuery(kInsert, nullptr)->execute();
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
    try {
        TransactionDB_SGL t(c);
        t.startTransaction();
        t.newQuery(kInsert2, nullptr)->execute();
        // t is destroyed during unwinding and must roll the second insert back, so the count stays
        // at 1, the row committed by the block above.
        throw std::runtime_error("przerwane");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(fx.count("LZ_OPERACJE", "ID_SYSTEMU=77"), 1);
}
