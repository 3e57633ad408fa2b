/*
 * Pins down what transactions let each other see and what happens to them and their statements on
 * commit, rollback, conflict and destruction. Several transactions on one attachment are
 * interleaved in a single thread, and rows of table T are counted through a chosen transaction to
 * show that transaction's view. The order of start, insert and commit is therefore the substance
 * of each test.
 */
#include "TestDatabase.h"

#include "sql/EIBInterBaseError.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

namespace {

// The count depends on the transaction passed in: it includes that transaction's own uncommitted
// rows. It must be active, since execute raises otherwise.
int countRows(sql::Database& db, sql::Transaction& tr)
{
    sql::Statement st(db, tr);
    st.prepare("SELECT COUNT(*) FROM T");
    st.execute();
    return st.value(std::size_t{0}).toInt();
}

void insert(sql::Database& db, sql::Transaction& tr, int id)
{
    sql::Statement st(db, tr);
    st.prepare("INSERT INTO T (ID) VALUES (:ID)");
    st.setParam("ID", core::Variant(id));
    st.execute();
}

// The fixture gives each test its own database with an empty T. It outlives the transactions
// declared in a test body, which are destroyed when the body returns.
class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override { t.exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"); }
    TestDatabase t;
};

TEST_F(TransactionTest, OthersSeeWorkOnlyAfterCommit)
{
    sql::Transaction writer(t.db()), reader(t.db());
    writer.start();
    reader.start();
    insert(t.db(), writer, 1);
    EXPECT_EQ(countRows(t.db(), writer), 1);
    EXPECT_EQ(countRows(t.db(), reader), 0);
    // Publishes row 1 but leaves the writer active, so the next insert needs no new start.
    writer.commitRetaining();
    EXPECT_EQ(countRows(t.db(), reader), 1);  // read committed
    insert(t.db(), writer, 2);
    EXPECT_EQ(countRows(t.db(), reader), 1);
    writer.commit();
    EXPECT_FALSE(writer.isActive());
    EXPECT_EQ(countRows(t.db(), reader), 2);
}

TEST_F(TransactionTest, SnapshotKeepsItsView)
{
    sql::Transaction writer(t.db());
    sql::Transaction snap(t.db(), sql::TransactionOptions{sql::Isolation::Snapshot, true, true});
    writer.start();
    // The snapshot has to start before the writer commits; its view is fixed here, and only the
    // commit and second start below let it see the row.
    snap.start();
    insert(t.db(), writer, 1);
    writer.commit();
    EXPECT_EQ(countRows(t.db(), snap), 0);
    snap.commit();
    snap.start();
    EXPECT_EQ(countRows(t.db(), snap), 1);
}

TEST_F(TransactionTest, RollbackUndoes)
{
    sql::Transaction tr(t.db());
    tr.start();
    insert(t.db(), tr, 1);
    insert(t.db(), tr, 2);
    tr.rollback();
    EXPECT_FALSE(tr.isActive());
    tr.start();
    EXPECT_EQ(countRows(t.db(), tr), 0);
    insert(t.db(), tr, 3);
    tr.rollbackRetaining();
    EXPECT_TRUE(tr.isActive());
    EXPECT_EQ(countRows(t.db(), tr), 0);
}

TEST_F(TransactionTest, StateRules)
{
    sql::Transaction tr(t.db());
    tr.commit();    // inactive: nothing happens
    tr.rollback();
    tr.start();
    try {
        tr.start();
        FAIL();
    } catch (const sql::EIBClientError& e) {
        EXPECT_EQ(e.message(), "Transakcja jest już aktywna!");
    }
    tr.commit();
    sql::Statement st(t.db(), tr);
    st.prepare("SELECT COUNT(*) FROM T");  // preparing needs no active transaction
    EXPECT_THROW(st.execute(), sql::EIBClientError);
}

TEST_F(TransactionTest, LockConflictWithoutWaitRaises)
{
    t.exec("INSERT INTO T (ID) VALUES (1)");
    sql::Transaction a(t.db());
    sql::Transaction b(t.db(), sql::TransactionOptions{sql::Isolation::ReadCommitted, false, false});
    a.start();
    b.start();
    sql::Statement ua(t.db(), a), ub(t.db(), b);
    ua.prepare("UPDATE T SET ID = 2 WHERE ID = 1");
    ub.prepare("UPDATE T SET ID = 3 WHERE ID = 1");
    // From here a holds an uncommitted change to the row. All of this runs in one thread, so if b
    // waited for the lock, the rollback that frees it would never be reached.
    ua.execute();
    try {
        ub.execute();
        FAIL();
    } catch (const sql::EIBInterBaseError& e) {
        EXPECT_EQ(e.iscCode(), 335544336);  // deadlock: update conflicts with concurrent update
        EXPECT_EQ(e.sqlCode(), -913);
    }
    a.rollback();
    // The rollback restored ID 1, so the WHERE clause matches again. The failed execute left b
    // active and ub prepared, and the same statement is simply run again.
    ub.execute();
    EXPECT_EQ(ub.rowsAffected(), 1);
    b.commit();
}

TEST_F(TransactionTest, DestroyingRollsBackAndStatementsSurvive)
{
    sql::Transaction keep(t.db());
    {
        sql::Transaction gone(t.db());
        gone.start();
        insert(t.db(), gone, 1);
        sql::Statement orphan(t.db(), gone);
    }
    keep.start();
    EXPECT_EQ(countRows(t.db(), keep), 0);

    // Declared outside the block so that it outlives shortLived; asking for its transaction
    // afterwards must raise, not return a dangling reference.
    auto st = std::make_unique<sql::Statement>(t.db(), keep);
    {
        sql::Transaction shortLived(t.db());
        st->setTransaction(shortLived);
    }
    EXPECT_THROW(st->transaction(), sql::EIBClientError);
    st->setTransaction(keep);
    EXPECT_EQ(&st->transaction(), &keep);

    // A transaction of another attachment is refused.
    TestDatabase other;
    sql::Transaction foreign(other.db());
    EXPECT_THROW(st->setTransaction(foreign), sql::EIBClientError);
    EXPECT_THROW(sql::Statement(t.db(), foreign), sql::EIBClientError);
}

}  // namespace
