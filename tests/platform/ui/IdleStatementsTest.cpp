// The application lets go of a closed query's kept statement once it has been idle, so that
// another program's DDL waiting on the table goes through while this one sits in its loop.
#include "data/Query.h"
#include "sql/Transaction.h"
#include "ui/Application.h"

#include "EnginePeer.h"
#include "TestDatabase.h"

#include <QtTest/QtTest>
#include <gtest/gtest.h>

TEST(IdleStatements, AreLetGoByTheApplicationLoop)
{
    static int argc = 1;
    static char name[] = "platform_ui_test";
    static char* argv[] = {name, nullptr};
    ui::Application::Initialize(argc, argv);

    TestDatabase tdb;
    tdb.runSql("CREATE TABLE POZYCJA (ID INTEGER NOT NULL PRIMARY KEY);\nINSERT INTO POZYCJA VALUES (1);\n");
    sql::Transaction tr(tdb.db());
    data::Query q(tdb.db(), tr, "qPozycje");
    q.SetSQL("select ID from POZYCJA");
    q.Open();
    ASSERT_EQ(q.FieldByName("ID").AsInteger(), 1);
    q.Close();
    q.UnPrepare();

    EnginePeer peer(tdb.path());
    peer.send("d DROP TABLE POZYCJA");
    EXPECT_FALSE(peer.answers(300)) << "the statement was expected to be kept until idle";
    QTRY_VERIFY_WITH_TIMEOUT(peer.answers(0), 20000);
    EXPECT_EQ(peer.answer(), "ok");
}
