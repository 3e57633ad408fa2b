// A closed and unprepared query keeps its server statement for a re-open of the same text,
// and lets it go when idle or before DDL, against a real embedded Firebird database.
#include "data/Field.h"
#include "data/Query.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include "EnginePeer.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace data;

namespace {

const char* kPozycjeSchema = R"(
CREATE TABLE OSOBA (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));
CREATE TABLE POZYCJA (ID INTEGER NOT NULL PRIMARY KEY, ID_OSOBY INTEGER, KWOTA NUMERIC(15,2));
CREATE INDEX POZYCJA_OSOBA ON POZYCJA (ID_OSOBY);
INSERT INTO OSOBA VALUES (1, 'Kowalski Jan');
INSERT INTO OSOBA VALUES (2, 'Nowak Anna');
INSERT INTO POZYCJA VALUES (1, 1, 10.50);
INSERT INTO POZYCJA VALUES (2, 2, 7.25);
)";

class KeptStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb.runSql(kPozycjeSchema);
        q.SetSQL("select ID, KWOTA from POZYCJA where ID_OSOBY = :ID_OSOBY order by ID");
    }
    void TearDown() override { ReleaseKeptStatements(); }

    // Opened, read whole, closed and unprepared, as the framework's query closes.
    std::vector<std::string> read(int osoba)
    {
        q.ParamByName("ID_OSOBY").SetAsInteger(osoba);
        q.Open();
        std::vector<std::string> rows;
        for (q.First(); !q.Eof(); q.Next())
            rows.push_back(q.FieldByName("ID").AsString() + ":" + q.FieldByName("KWOTA").AsString());
        q.Close();
        q.UnPrepare();
        return rows;
    }

    TestDatabase tdb;
    sql::Transaction tr{tdb.db()};
    Query q{tdb.db(), tr, "qPozycje"};
};

} // namespace

TEST_F(KeptStatementTest, ReopenReadsNewParametersAndRowsAndAnotherTextIsPreparedAnew)
{
    EXPECT_EQ(read(1), (std::vector<std::string>{"1:10,5"}));
    EXPECT_FALSE(q.Prepared());
    tdb.exec("insert into POZYCJA values (3, 2, 1.05)");
    EXPECT_EQ(read(2), (std::vector<std::string>{"2:7,25", "3:1,05"}));
    EXPECT_FALSE(tr.isActive());   // each read committed what it started

    q.SetSQL("select NAZWA from OSOBA where ID = :ID_OSOBY");
    q.ParamByName("ID_OSOBY").SetAsInteger(2);
    q.Open();
    ASSERT_EQ(q.FieldCount(), 1);
    EXPECT_EQ(q.FieldByName("NAZWA").AsString(), "Nowak Anna");
    q.Close();
}

// The kept statement holds the engine's existence lock on its table: another program's DROP,
// waiting on locks as the updater does, goes through once the idle release lets it go.
TEST_F(KeptStatementTest, DdlOfAnotherProgramGoesThroughAfterTheIdleRelease)
{
    read(1);
    EnginePeer peer(tdb.path());
    peer.send("d DROP TABLE POZYCJA");
    EXPECT_FALSE(peer.answers(500)) << "a kept statement is expected to hold its table";

    EXPECT_GT(ReleaseIdleStatements().count(), 0);   // not idle long enough yet
    EXPECT_EQ(ReleaseIdleStatements(std::chrono::milliseconds(0)).count(), 0);
    ASSERT_TRUE(peer.answers(30000));
    EXPECT_EQ(peer.answer(), "ok");
    EXPECT_EQ(tdb.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'POZYCJA'").toInt64(), 0);

    // The query prepares its text anew and reports the missing table.
    q.ParamByName("ID_OSOBY").SetAsInteger(1);
    EXPECT_THROW(q.Open(), std::exception);
    EXPECT_FALSE(q.Active());
}

// The updater runs its scripts on the program's own attachment: DDL on any attachment of the
// program lets every kept statement go first, so a closed query never blocks it.
TEST_F(KeptStatementTest, TheUpdatersDdlOnTheSameAttachmentIsNeverBlocked)
{
    Query osoby{tdb.db(), tr, "qOsoby"};
    osoby.SetSQL("select * from OSOBA");
    osoby.Open();
    osoby.Close();
    osoby.UnPrepare();
    read(1);

    tdb.runUpdateScript("DROP INDEX POZYCJA_OSOBA\n#C\nALTER TABLE POZYCJA DROP KWOTA\n#C\nDROP TABLE OSOBA\n#C\n");
    EXPECT_EQ(tdb.scalar("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'POZYCJA' "
                         "and RDB$FIELD_NAME = 'KWOTA'").toInt64(), 0);
    EXPECT_EQ(tdb.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'OSOBA'").toInt64(), 0);

    // Immediate DDL of the driver (a table made and dropped again) goes the same way.
    q.SetSQL("select ID from POZYCJA");
    q.Open();
    q.Close();
    q.UnPrepare();
    tdb.db().executeImmediate("DROP TABLE POZYCJA");
    EXPECT_EQ(tdb.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'POZYCJA'").toInt64(), 0);
}
