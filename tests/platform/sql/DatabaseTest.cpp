/*
 * Exercises a database connection against temporary databases: attaching and detaching, the errors
 * for bad parameters, telling server paths from local ones, generators, and what becomes of
 * transactions and statements once their connection is gone. Failures found by the server are
 * expected as EIBInterBaseError with its codes, and most of those found on the client as
 * EIBClientError. The connection can be attached again after a detach, and the last test reuses
 * its old transaction and statement that way.
 */
#include "TestDatabase.h"

#include "sql/Database.h"
#include "sql/EIBInterBaseError.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Database, CreatesAttachesAndDetaches)
{
    std::string folder;
    {
        TestDatabase t;
        // Copied out because the path is needed after the fixture is destroyed.
        folder = t.folder();
        EXPECT_TRUE(t.db().isAttached());
        EXPECT_EQ(t.db().dialect(), 1);
        EXPECT_EQ(t.db().engineVersion().substr(0, 2), "3.");
        t.exec("CREATE TABLE T (A INTEGER)");
        t.db().detach();
        EXPECT_FALSE(t.db().isAttached());
        t.db().detach();  // twice is harmless

        // A second attachment of the same process opens the file again.
        sql::Database other;
        other.attach(t.params());
        sql::Transaction tr(other);
        tr.start();
        sql::Statement st(other, tr);
        st.prepare("SELECT COUNT(*) FROM T");
        st.execute();
        EXPECT_EQ(st.value(std::size_t{0}).toInt(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));  // the fixture cleans up
}

TEST(Database, MissingFileRaisesWithIscCode)
{
    TestDatabase t;
    // Only the file name differs from a working set of parameters, so the error can come from
    // nothing else.
    sql::ConnectParams p = t.params();
    p.database = t.folder() + "/missing.fdb";
    sql::Database db;
    try {
        db.attach(p);
        FAIL() << "attach succeeded";
    } catch (const sql::EIBInterBaseError& e) {
        EXPECT_EQ(e.className(), "EIBInterBaseError");
        EXPECT_EQ(e.iscCode(), 335544344);  // I/O error
        EXPECT_EQ(e.sqlCode(), -902);
        EXPECT_NE(e.message().find("missing.fdb"), std::string::npos) << e.message();
    }
    EXPECT_FALSE(db.isAttached());
}

TEST(Database, OracleKindFailsWithClearMessage)
{
    sql::ConnectParams p;
    p.kind = sql::ServerKind::Oracle;
    p.database = "ORCL";
    sql::Database db;
    try {
        db.attach(p);
        FAIL() << "attach succeeded";
    } catch (const core::EDatabaseError& e) {
        EXPECT_EQ(e.className(), "EDatabaseError");
        EXPECT_NE(e.message().find("klient Oracle nie jest dostępny"), std::string::npos);
    }
    EXPECT_FALSE(db.isAttached());
}

TEST(Database, RejectsBadDialectAndCharset)
{
    TestDatabase t;
    sql::ConnectParams p = t.params();
    p.dialect = 2;
    sql::Database db;
    EXPECT_THROW(db.attach(p), sql::EIBClientError);
    // The dialect is put right again, so the second refusal is due to the character set alone.
    p.dialect = 1;
    p.charset = "KOI8R";
    EXPECT_THROW(db.attach(p), sql::EIBClientError);
}

TEST(Database, TellsServerPathsFromLocalOnes)
{
    // A colon alone does not decide: after a single letter it marks a drive, after a longer name a
    // server. "server:C:\..." has both and is remote, as is a path starting with two backslashes.
    const std::pair<const char*, bool> cases[] = {
        {"/var/db/velmora.fdb", false}, {"velmora.fdb", false}, {"C:\\BAZY\\VELMORA.FDB", false},
        {"./db/x.fdb", false},          {"server:/var/db/v.fdb", true}, {"10.0.0.5/3051:/db/v.fdb", true},
        {"server:C:\\BAZY\\V.FDB", true}, {"\\\\server\\bazy\\v.fdb", true},
    };
    for (const auto& [path, remote] : cases)
        EXPECT_EQ(sql::isRemotePath(path), remote) << path;
}

TEST(Database, GeneratorsAndDdl)
{
    TestDatabase t;
    t.exec("CREATE GENERATOR GEN_T");
    // The default step is 1, the name is accepted in either case, and a step of 0 reads the value
    // without moving it: 1, then 1 + 10 = 11, then 11 again.
    EXPECT_EQ(t.db().genId("GEN_T"), 1);
    EXPECT_EQ(t.db().genId("gen_t", 10), 11);
    EXPECT_EQ(t.db().genId("GEN_T", 0), 11);
    // The name must be a plain identifier; this one would close the call and continue the SQL, and
    // the client refuses it.
    EXPECT_THROW(t.db().genId("GEN_T, 1) FROM RDB$DATABASE; --"), sql::EIBClientError);
    try {
        t.db().genId("NO_SUCH_GEN");
        FAIL();
    } catch (const sql::EIBInterBaseError& e) {
        EXPECT_NE(e.iscCode(), 0);
        EXPECT_NE(e.sqlText().find("NO_SUCH_GEN"), std::string::npos);
    }
    // Generators stand outside transactions: a rollback does not undo a step.
    sql::Transaction tr(t.db());
    tr.start();
    // 11 + 5 = 16, and the value is still 16 after the rollback.
    EXPECT_EQ(t.db().genId("GEN_T", 5, &tr), 16);
    tr.rollback();
    EXPECT_EQ(t.db().genId("GEN_T", 0), 16);
}

TEST(Database, UsesAfterDetachRaiseInsteadOfCrashing)
{
    TestDatabase t;
    t.exec("CREATE TABLE T (A INTEGER)");
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("INSERT INTO T VALUES (:A)");
    st.setParam("A", core::Variant(1));
    st.execute();
    t.db().detach();  // rolls the open transaction back
    // The transaction and statement objects outlive the connection. Detaching resets them, so
    // later use raises a client error instead of reaching for a closed handle.
    EXPECT_FALSE(tr.isActive());
    EXPECT_FALSE(st.isPrepared());
    EXPECT_THROW(st.execute(), sql::EIBClientError);
    EXPECT_THROW(tr.start(), sql::EIBClientError);

    t.db().attach(t.params());
    tr.start();
    // The same objects work after a new attach, but the statement has to be prepared again. The
    // count of 0 confirms that the insert was rolled back by the detach.
    st.prepare("SELECT COUNT(*) FROM T");
    st.execute();
    EXPECT_EQ(st.value(std::size_t{0}).toInt(), 0);
}

}  // namespace
