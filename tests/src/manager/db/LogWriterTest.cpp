// The change-log writer and the nullable column adapters.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "data/Field.h"
#include <filesystem>

#include "manager/config/VKException.h"
#include "manager/db/DatabaseCreator.h"
#include "manager/db/DbAdapters.h"
#include "manager/db/QueryDB.h"
#include "manager/db/User.h"
#include "manager/db/UserReader.h"
#include "manager/logExt/LogItem.h"
#include "manager/logExt/LogWriter.h"

using namespace mng;

using LogWriterTest = LibTest;
INSTANTIATE_TEST_SUITE_P(Libs, LogWriterTest, ::testing::Values(1, 2));

TEST_P(LogWriterTest, WritesRowsWithTheOperatorAndSurvivesFailures) {
    start();
    {
        // This writer works before anyone has logged in, so its rows carry operator -1 instead of
        // null. System 0 is accepted as well.
        LogWriter w;
        w.write(LogItem(SysID(512), 0, 3, "Skrypty do wersji: 000002"));
        w.write(LogItem(SysID(0), 17, 25, "Ustawienia programu"));
    }
    EXPECT_EQ(fx.count("LZ_LOG", "ID_SYSTEMU=512 and KOD_OPERACJI=3 and KOD_OPERATORA=-1 and ID_DANYCH=0"), 1);
    EXPECT_EQ(fx.count("LZ_LOG", "ID_SYSTEMU=0 and KOD_OPERACJI=25 and ID_DANYCH=17"), 1);
    fx.exec("update OP_OPER set STATUS='A', HASLO='" + sha1Base64("x") + "' where KOD_OPER=1");
    ASSERT_TRUE(ManagerDB::instance().login(User("ADMIN", "x")));
    LogWriter w;
    w.write(LogItem(SysID(512), 1, 3, "Po zalogowaniu"));
    EXPECT_EQ(fx.count("LZ_LOG", "OPIS='Po zalogowaniu' and KOD_OPERATORA=1"), 1);
    // A failed write tells the operator once and returns; the next one is tried again.
    std::vector<std::string> shown;
    // The notifier is static and captures shown by reference, so it has to be reset at the end of
    // the test; a later failure would otherwise write into a vector that no longer exists.
    LogWriter::setFailureNotifier([&](const std::string& text, const std::string& title) {
        shown.push_back(title + ": " + text);
    });
    // The 2000-character description is what makes this write fail. The call returns normally, and
    // the failure shows only through the notifier.
    w.write(LogItem(SysID(512), 1, 3, std::string(2000, 'x')));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Uwaga: Zapisanie do bazy Dziennika Zdarzeń nie powiodło się");
    w.write(LogItem(SysID(512), 2, 3, "Znów dobrze"));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(fx.count("LZ_LOG", "OPIS='Znów dobrze'"), 1);
    LogWriter::setFailureNotifier(nullptr);
}

TEST_P(LogWriterTest, AdaptersKeepNullApartFromEmpty) {
    start();
    // One row holds the three cases side by side: OPIS is null, NAZWA_ZEWN is empty, and DATA_ZMH
    // is 1899-12-30, the zero of the date type, which must read as 0.0 and not as null.
    fx.exec("insert into OP_OPER(KOD_OPER,NAZWA,OPIS,NAZWA_ZEWN,DATA_ZMH) values(5,'A',NULL,'','1899-12-30 00:00')");
    QueryDB q;
    q.openSQL("select * from OP_OPER where KOD_OPER=5");
    dbString opis = dbString::fromField(q.fieldByName("OPIS"));
    dbString zewn = dbString::fromField(q.fieldByName("NAZWA_ZEWN"));
    dbDateTime zmh = dbDateTime::fromField(q.fieldByName("DATA_ZMH"));
    dbInteger kod = dbInteger::fromField(q.fieldByName("KOD_OPER"));
    // The adapters hold values of their own, so they are checked after the query is closed. text()
    // gives "" for null and empty alike; isNull() is what tells them apart.
    q.close();
    EXPECT_TRUE(opis.isNull());
    EXPECT_EQ(opis.text(), "");
    EXPECT_FALSE(zewn.isNull());
    EXPECT_EQ(zewn.text(), "");
    EXPECT_FALSE(zmh.isNull());
    EXPECT_EQ(zmh.value(), 0.0);
    EXPECT_EQ(kod.value(), 5);
}

TEST(DatabaseCreator, NewDatabaseHasTheSchemaAndTheChosenAdminPassword) {
    // The fixture's start() is not called, because it would connect to the fixture's own database.
    // The fixture still ends the manager's use in its destructor.
    DbFixture fx;  // for a temporary folder next to a schema database
    const std::string path = fx.testDb().folder() + "/nowa.fdb";
    // The environment must name the source root in VELMORA_SOURCE_DIR; the scripts are taken from
    // db/SPT below it.
    const std::string scripts = std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/db/SPT";
    // A password of blanks alone is refused before anything is created, which is why the file must
    // not exist afterwards.
    EXPECT_THROW(DatabaseCreator::create(path, scripts, "  "), VKEDefault);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::vector<std::string> announced;
    const std::string version = DatabaseCreator::create(
        path, scripts, "Start#2024", "SYSDBA", {}, 512, {}, [&](const std::string& script, int number, int count) {
            // Numbers start at 1 and the check runs before the push: for the third script
            // announced holds 2 names, so number must be 3.
            EXPECT_EQ(number, static_cast<int>(announced.size()) + 1);
            EXPECT_EQ(count, static_cast<int>(schemaScripts().size()));
            announced.push_back(std::filesystem::path(script).filename().string());
        });
    EXPECT_EQ(version, schemaScripts().empty() ? "" : std::filesystem::path(schemaScripts().back()).stem().string());
    std::vector<std::string> expected;
    for (const auto& f : schemaScripts()) expected.push_back(std::filesystem::path(f).filename().string());
    EXPECT_EQ(announced, expected);
    auto& m = ManagerDB::instance();
    m.init(1);
    ConnectionInfo l = fx.link();
    // Everything but the path is kept from the fixture's link, so the connection goes to the newly
    // created file.
    l.setAlias(path);
    m.setConnectionInfo(l);
    m.connect();
    EXPECT_EQ(m.getDBVersion(SysID(512)), version);
    {
        // Built without forced writes, it is handed over with them on.
        QueryDB q;
        q.openSQL("select MON$FORCED_WRITES as FW from MON$DATABASE");
        EXPECT_EQ(q.fieldByName("FW").AsInteger(), 1);
        q.close();
    }
    // The chosen password has to replace any default one, so this login must fail and the next
    // succeed.
    EXPECT_FALSE(m.login(User("ADMIN", "masterkey")));
    EXPECT_TRUE(m.login(User("admin", "Start#2024")));
    EXPECT_TRUE(m.hasRight(SysID(1), "ADM"));
    m.disconnect();
}
