// The script engine on a plain attachment: directives, failures, version requirements,
// the script list and the versions stored after each script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/CodePage.h"
#include "manager/db/UpdateScript.h"

using namespace udb;
namespace fs = std::filesystem;

namespace {

// Stands in for the session the scripts run on and writes down what would reach the operator. The
// prefix keeps the kind of message apart: "W:" for a warning, "I:" for information, "R:" for an
// unmet requirement. A reconnect is counted and then really carried out by the base class, so open
// work is exposed to it as in production.
struct Recording : DatabaseSession {
    using DatabaseSession::DatabaseSession;
    void showMessage(bool warning, const std::string& text) override {
        messages.push_back((warning ? "W:" : "I:") + text);
    }
    void requirementNotMet(const std::string& text) override { messages.push_back("R:" + text); }
    void reconnect() override {
        ++reconnects;
        DatabaseSession::reconnect();
    }
    std::vector<std::string> messages;
    int reconnects = 0;
};

// GoogleTest builds a new fixture for each test, so table T starts empty and no test sees rows of
// another. The schema comes first because some tests also read and change VK_REJESTR.
struct ScriptFixture : ::testing::Test {
    ScriptFixture() {
        buildSchema(db);
        db.exec("create table T (ID integer, S varchar(20))");
    }
    // The script text is passed in directly, so no file has to exist. The path serves as the
    // script's name, and the failure test expects it back in the error details.
    bool run(const std::string& text) { return UpdateScript(session, "/spt/000007.spt").run(text); }
    int64_t count(const std::string& where = "1=1") {
        return db.scalar("select count(*) from T where " + where).toInt64();
    }
    // The literals here are UTF-8, while the scripts on disk are Windows-1250, hence the
    // conversion. Binary mode keeps the line ends exactly as written.
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(fs::path(db.folder()) / name, std::ios::binary) << core::toCp1250(text);
    }
    TestDatabase db;
    // Must stay below db: members are built in order of declaration, and the session takes its
    // connection from db. It is also destroyed first, while that connection still exists.
    Recording session{db.db()};
};

}  // namespace

TEST_F(ScriptFixture, DirectivesRunCommitSkipAndCollect) {
    EXPECT_TRUE(run("insert into T values (1, 'a')\n#\n"
                    "//\n"
                    "insert into T values (2, '\n//b\n')\n#C\n"  // "//b" is statement text
                    "  insert into T values (3, 'c')  \r\n#D\n"
                    "#D\n"                                          // nothing pending: still reconnects
                    "insert into T values (4, 'd')\n#MESSAGEI\n"   // shown, never run
                    "select 1 from T where ID = 1\n#IFEXISTS\n"
                    "insert into T values (5, 'e')\n#C\n"
                    "select 1 from T where ID = 99\n#IFNOTEXISTS\n"
                    "insert into T values (6, 'f')\n#C\n"
                    "select 1 from T where ID = 6\n#IFNOTEXISTS\n"
                    "insert into T values (7, 'never')\n#C\n"));
    // Rows 1, 2, 3, 5 and 6. Row 4 was message text, and row 7 was skipped because the query
    // before it found row 6.
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(count("ID = 4 or ID = 7"), 0);
    // Inside a statement a line break comes back followed by a blank, so the stored value differs
    // from the script text by one blank after each line feed. The message below ends in "\n " for
    // the same reason.
    EXPECT_EQ(db.scalar("select S from T where ID = 2").toString(), "\n //b\n ");
    EXPECT_EQ(session.messages, std::vector<std::string>{"I:insert into T values (4, 'd')\n "});
    // "#D" twice, the message, the skip.
    EXPECT_EQ(session.reconnects, 4);
}

// A message or a skip reconnects: what "#" left open before it is committed first, not lost.
TEST_F(ScriptFixture, OpenWorkSurvivesTheReconnectOfAMessageOrASkip) {
    // In the first script the message does not stop the run, so row 2 follows. The second ends
    // with its message. In the last two the condition fails, so the rest is skipped and row 1
    // alone remains; the fourth also shows that the query sees a row that "#" has not committed
    // yet.
    const struct {
        const char* script;
        int64_t rows;
    } cases[] = {
        {"insert into T values (1, 'a')\n#\nUwaga\n#MESSAGEI\ninsert into T values (2, 'b')\n#C\n", 2},
        {"insert into T values (1, 'a')\n#\nUwaga\n#MESSAGEW\n", 1},
        {"insert into T values (1, 'a')\n#\nselect 1 from T where ID = 99\n#IFEXISTS\ninsert into T values (2, 'b')\n#C\n", 1},
        {"insert into T values (1, 'a')\n#\nselect 1 from T where ID = 1\n#IFNOTEXISTS\ninsert into T values (2, 'b')\n#C\n", 1},
    };
    for (const auto& c : cases) {
        // Without the empty table and the new connection, rows or open work of the previous case
        // would count towards this one.
        db.exec("delete from T");
        session.reconnect();
        EXPECT_TRUE(run(c.script)) << c.script;
        EXPECT_EQ(count(), c.rows) << c.script;
        // The total alone could hide a loss: one row might be row 2 with row 1 gone.
        EXPECT_EQ(count("ID = 1"), 1) << c.script;
    }
}

TEST_F(ScriptFixture, IfExistsWithNothingPendingSkipsTheRest) {
    // With no query before it, #IFEXISTS counts as "nothing found". A skip is a normal end, so
    // run() still returns true.
    EXPECT_TRUE(run("insert into T values (1, 'a')\n#C\n#IFEXISTS\ninsert into T values (2, 'b')\n#C\n"));
    EXPECT_EQ(count(), 1);
}

TEST_F(ScriptFixture, TextWithoutItsTerminatorAtTheEndIsRun) {
    EXPECT_TRUE(run("insert into T values (1, 'a')\n#C\ninsert into T values (2, 'b')\n"));
    EXPECT_EQ(count(), 2);
    // ...and a refused one fails the script instead of being dropped.
    EXPECT_THROW(run("insert into T values (3, 'c')\n#C\ninsert into NO_TABLE values (1)"), ScriptError);
    // Row 3 was committed by its own #C before the refused text was reached, so it stays although
    // the script threw.
    EXPECT_EQ(count(), 3);
}

TEST_F(ScriptFixture, TryUndoesOnlyItsOwnStatement) {
    EXPECT_TRUE(run("insert into T values (1, 'before')\n#\n"
                    "insert into NO_TABLE values (1)\n#TRY\n"
                    "insert into T values (2, 'after')\n#C\n"));
    // Row 1 was still open under "#" when #TRY failed. Rolling back the whole transaction would
    // lose it and leave one row.
    EXPECT_EQ(count(), 2);
    // A #TRY that works commits what ran before it.
    EXPECT_TRUE(run("insert into T values (3, 'x')\n#\ninsert into T values (4, 'y')\n#TRY\n"));
    EXPECT_EQ(count(), 4);
}

TEST_F(ScriptFixture, ARefusedStatementStopsWithTheServersMessageAndTheLine) {
    try {
        run("insert into T values (1, 'kept')\n#C\n"
            "insert into T values (2, 'undone')\n#\n"
            "insert into T values (3,\n 'x', 'too many')\n#C\n"
            "insert into T values (4, 'never')\n#C\n");
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.getScriptDetails(), "Niepoprawny skrypt '/spt/000007.spt' (linia 5) ");
        EXPECT_EQ(e.getTitle(), "Błąd podczas aktualizacji bazy danych");
        EXPECT_NE(e.getServerMessage().find("Count of read-write columns does not equal count of values"),
                  std::string::npos)
            << e.getServerMessage();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count("ID = 1"), 1);
}

TEST_F(ScriptFixture, AnUnmetRequirementLeavesTheDatabaseAsItWas) {
    // Sets the stored version one below the one the script asks for, 000005 against 000006.
    db.exec("update VK_REJESTR set DBVERSION = '000005' where ID_SYSTEMU = 9999");
    // Statements committed before the requirement line do not run either.
    EXPECT_FALSE(run("insert into T values (1, 'a')\n#C\nASSERT 9999  000006\ninsert into T values (2, 'b')\n#C\n"));
    EXPECT_EQ(count(), 0);
    ASSERT_EQ(session.messages.size(), 1u);
    EXPECT_EQ(session.messages[0],
              "R:Do dalszej aktualizacji wymagana jest nowa wersja systemu 'Zarządzanie Nomaris'.\n"
              "Wymagana wersja bazy danych: 000006.\n\nProszę o zaktualizowanie systemu 'Zarządzanie Nomaris'.");
    // Two blanks between the system and the version; a system without a row is never met.
    EXPECT_TRUE(run("ASSERT 9999  000005\ninsert into T values (1, 'a')\n#C\n"));
    EXPECT_FALSE(run("ASSERT 4 000001\ninsert into T values (2, 'b')\n#C\n"));
    EXPECT_EQ(count(), 1);
}

TEST_F(ScriptFixture, ScriptsAreListedByVersionAndRunWithTheVersionStoredAfterEach) {
    // Besides 000002 and 000003, the names are near misses: five digits, another extension, a
    // longer extension, and 000001, which is not above the starting version. The extension is
    // matched regardless of case. The sixth character of the name becomes the ID, so 000003.spt
    // inserts row 3.
    for (const char* name : {"000003.spt", "000002.SPT", "00004.spt", "000004.sql", "000005.spto", "000001.spt"})
        writeFile(name, "insert into T values (" + std::string(name).substr(5, 1) + ", 'ą')\n#C\n");
    const auto pending = pendingScripts(db.folder(), false, "000001");
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(scriptVersion(pending[0]), "000002");
    EXPECT_EQ(scriptVersion(pending[1]), "000003");
    EXPECT_EQ(pendingScripts(db.folder(), true).size(), 1u);
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(pendingScripts(db.folder() + "/brak", false).empty());

    // The second of three fails: the first one's version stays stored.
    writeFile("000004.spt", "insert into T values (4, 'x', 'y')\n#C\n");
    // Removes the row so that storing the version has to insert one; an update alone would change
    // nothing.
    db.exec("delete from VK_REJESTR where ID_SYSTEMU = 4096");
    std::vector<std::string> done;
    // The starting version itself is excluded, so the run begins with 000003. The list of finished
    // scripts is an output argument because a return value would be lost with the exception.
    EXPECT_THROW(runScripts(session, pendingScripts(db.folder(), false, "000002"), 32, done), ScriptError);
    EXPECT_EQ(done, std::vector<std::string>{"000003"});
    EXPECT_EQ(db.scalar("select DBVERSION from VK_REJESTR where ID_SYSTEMU = 32").toString(), "000003");
    // The mirror system had no register row: it gets one.
    EXPECT_EQ(db.scalar("select DBVERSION from VK_REJESTR where ID_SYSTEMU = 4096").toString(), "000003");
    EXPECT_EQ(db.scalar("select S from T where ID = 3").toString(), "ą");  // Windows-1250 read
}

TEST(UpdateScriptVersion, ValidStoredVersions) {
    // Blanks around the text are ignored, and six characters must remain. They are judged as a
    // number that is not negative, so a leading plus passes as one of the six and a minus does
    // not.
    const std::pair<const char*, bool> cases[] = {
        {"000001", true}, {" 070319 ", true}, {"00001", false}, {"0000a1", false},
        {"", false},      {"-00001", false},  {"+00001", true}, {"0000001", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(isValidVersion(text), valid) << text;
}
