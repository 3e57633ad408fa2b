/*
 * Checks how a test database takes in SQL: a script is split into single statements, script files
 * are run from the database's own folder, and the project's scripts are run as a whole. Tests that
 * need a database build their own TestDatabase and read the result back through a separate
 * transaction.
 */
#include "TestDatabase.h"

#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(TestDatabase, SplitsScriptsOnTheTerminator)
{
    const std::string script = R"(-- leading comment
CREATE TABLE A (S VARCHAR(10));
INSERT INTO A VALUES ('a;b');  /* ; in a comment */
SET TERM ^ ;
CREATE PROCEDURE P AS BEGIN EXIT; END^
SET TERM ;^
COMMIT;
-- trailing comment
)";
    // Four statements come out: the semicolons in the literal and in the block comment do not
    // split, comments are dropped, and both SET TERM lines are consumed, so EXIT; stays inside the
    // procedure body.
    const std::vector<std::string> got = TestDatabase::splitSql(script);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "CREATE TABLE A (S VARCHAR(10))");
    EXPECT_EQ(got[1], "INSERT INTO A VALUES ('a;b')");
    EXPECT_EQ(got[2], "CREATE PROCEDURE P AS BEGIN EXIT; END");
    EXPECT_EQ(got[3], "COMMIT");
}

int count(TestDatabase& t, const std::string& table)
{
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("SELECT COUNT(*) FROM " + table);
    st.execute();
    return st.value(std::size_t{0}).toInt();
}

TEST(TestDatabase, RunsSqlAndUpdateScriptFiles)
{
    TestDatabase t;
    {
        // The block closes the stream, which flushes the file before runScript reads it.
        std::ofstream f(t.folder() + "/schema.sql");
        f << "CREATE TABLE A (ID INTEGER, S VARCHAR(10));\nINSERT INTO A VALUES (1, 'żółw');\n"
             "INSERT INTO A VALUES (2, ':NIE');\n";
    }
    t.runScript(t.folder() + "/schema.sql");
    EXPECT_EQ(count(t, "A"), 2);

    {
        // Update scripts are Windows-1250 on disk.
        std::ofstream f(t.folder() + "/000001.spt", std::ios::binary);
        // The first insert sends NULL, so the trigger stores 0 + 1 = 1; the last sends 5 and
        // stores 6, the row read back below.
        f << "//\nCREATE TABLE B (ID INTEGER, S VARCHAR(10) DEFAULT '\xBF\xF3\xB3w')\n#C\n"
             "CREATE TRIGGER B_BI FOR B BEFORE INSERT AS\nBEGIN\n  NEW.ID = COALESCE(NEW.ID, 0) + 1;\nEND\n#C\n"
             "INSERT INTO B (ID) VALUES (NULL)\n#\nINSERT INTO NO_SUCH_TABLE VALUES (1)\n#TRY\n"
             "INSERT INTO B (ID) VALUES (5)\n#C\n";
    }
    t.runScript(t.folder() + "/000001.spt");
    EXPECT_EQ(count(t, "B"), 2);  // #TRY undid its own failed statement, not the insert before it
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("SELECT ID, S FROM B WHERE ID = 6");
    st.execute();
    EXPECT_EQ(st.value(std::size_t{0}).toInt(), 6);
    EXPECT_EQ(st.value(std::size_t{1}).toString(), "żółw");
}

}  // namespace

namespace {

TEST(TestDatabase, RunsTheProjectsUpdateScripts)
{
    TestDatabase t;
    t.runProjectScripts();
    sql::Transaction tr(t.db());
    tr.start();
    sql::Statement st(t.db(), tr);
    st.prepare("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N");
    st.setParam("N", core::Variant("VK_REJESTR"));
    st.execute();
    EXPECT_EQ(st.value(std::size_t{0}).toInt(), 1);
}

}  // namespace
