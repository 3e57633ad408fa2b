// The updater on the Manager's connection with its dialog offscreen: what it offers, what
// the operator's choice does, failures, version mirrors and the version column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DbSchema.h"
#include "ManagerTestLink.h"
#include "TestDatabase.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/UpdateScript.h"
#include "manager/updater/DatabaseUpdater.h"
#include "manager/updater/TUpdaterDlg.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ModalHook.h"

using namespace mng;
namespace fs = std::filesystem;

namespace {

// Runs the updater against a fresh schema and a script folder that starts empty. A test writes
// .spt files named by version, queues the answers for the windows to come and calls run(), which
// offers the scripts newer than the stored version and runs them after OK. Results are checked in
// four places: the list of finished versions, the version in VK_REJESTR, the rows the scripts
// inserted and the collected errors. Answers must be queued before run(), since its windows are
// modal.
struct UpdaterRoad : ::testing::Test {
    UpdaterRoad() {
        version = buildSchema(db);
        folder = fs::path(db.folder()) / "SPT";
        fs::create_directories(folder);
        Manager& m = Manager::getInstance();
        m.init(512, 1, (fs::path(db.folder()) / "errors_log.xml").string());
        // Errors are collected here instead of being shown, so they do not count among the hook's
        // windows. Title and details are joined by "|", and a null one becomes empty.
        m.setErrorDialog([this](const VKException::Info&, const std::string* title, const std::string* details) {
            errors.push_back((title ? *title : "") + "|" + (details ? *details : ""));
        });
        connectManagerToTestLink(m, db);
    }
    ~UpdaterRoad() override {
        Manager& m = Manager::getInstance();
        // The error function holds a pointer to this fixture, so it is taken out before the
        // fixture goes; the Manager lives on into the next test.
        m.setErrorDialog({});
        while (m.isInitialised()) m.done();
        m.getConfiguration().clear();
    }
    // Writing to an existing name replaces that script, which a test uses to mend a failing one.
    // Binary mode keeps the line ends as given, and the file is closed when the statement ends,
    // before the updater reads it.
    void script(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Asks the table itself, so a test sees what was stored and not what the updater reports.
    std::string stored(int system) {
        return db.scalar("select DBVERSION from VK_REJESTR where ID_SYSTEMU = " + std::to_string(system)).toString();
    }
    // Only queues the answer: the click happens later, inside run(). A string given for the file
    // list must still exist then.
    void pressOk(std::string* shownFiles = nullptr) {
        hook.Answer([shownFiles](ui::Form& f) {
            EXPECT_EQ(f.Caption(), "Aktualizacja bazy danych");
            if (shownFiles) *shownFiles = f.Find<ui::Label>("LPliki")->Caption();
            f.Find<ui::Button>("bbWrite")->Click();
        });
    }
    TestDatabase db;
    std::string version;
    fs::path folder;
    std::vector<std::string> errors;
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};

}  // namespace

TEST_F(UpdaterRoad, NothingNewerOrAClosedDialogRunsNothing) {
    // An empty SysID stands for the running system, here 512.
    udb::DatabaseUpdater updater(SysID(), folder.string());
    EXPECT_EQ(updater.getSystem(), SysID(512));
    EXPECT_TRUE(updater.ensureVersionColumn());
    // A marker text, to show that run() does not touch the list when there is nothing to offer.
    std::string done = "untouched";
    // The script's name equals the stored version, and only a higher one counts as new, so not
    // even the dialog opens.
    script(version + ".spt", "insert into LZ_OPERACJE values (512, 900, 'x')\n#C\n");  // not newer
    EXPECT_FALSE(updater.run(done));
    EXPECT_EQ(done, "untouched");
    EXPECT_TRUE(hook.Shown().empty());

    // The higher version is written first, so the list "900001; 900002" shows that the updater
    // sorts by version.
    script("900002.spt", "insert into LZ_OPERACJE values (512, 902, 'x')\n#C\n");
    script("900001.spt", "insert into LZ_OPERACJE values (512, 901, 'x')\n#C\n");
    std::string files;
    hook.Answer([&](ui::Form& f) {
        files = f.Find<ui::Label>("LPliki")->Caption();
        EXPECT_EQ(f.Find<ui::Label>("LWersja")->Caption(), version);
        EXPECT_FALSE(f.Find<ui::Button>("bbCancel")->Visible());
        f.SetModalResult(ui::mrCancel);  // the window's close box
    });
    done.clear();
    EXPECT_FALSE(updater.run(done));
    EXPECT_EQ(files, "900001; 900002");
    EXPECT_EQ(done, "");
    // Closing the dialog makes run() return false, but it is no failure. Callers need failed() to
    // tell the two apart.
    EXPECT_FALSE(updater.failed());
    EXPECT_EQ(stored(512), version);
    EXPECT_EQ(db.scalar("select count(*) from LZ_OPERACJE where KOD_OPERACJI > 900").toInt64(), 0);
}

TEST_F(UpdaterRoad, ARunStoppedByAFailingScriptKeepsWhatRanAndNamesIt) {
    script("900001.spt", "insert into LZ_OPERACJE values (512, 901, 'x')\n#C\n");
    script("900002.spt", "insert into LZ_OPERACJE values (512, 902, 'x')\n#\ninsert into BRAK values (1)\n#C\n");
    script("900003.spt", "insert into LZ_OPERACJE values (512, 903, 'x')\n#C\n");
    // Answers are used in the order of the windows: first the dialog, then the message about the
    // version reached.
    pressOk();
    hook.AnswerResult(ui::mrOk);  // "Baza danych została zaktualizowana prawidłowo do wersji: ..."
    udb::DatabaseUpdater updater(SysID(512), folder.string());
    std::string done;
    // False although 900001 ran: true is for a run that got through all its scripts.
    EXPECT_FALSE(updater.run(done));
    EXPECT_EQ(done, "900001");
    EXPECT_TRUE(updater.failed());
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Baza danych została zaktualizowana prawidłowo do wersji: 900001   ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].substr(0, errors[0].find('|')), "Błąd podczas aktualizacji bazy danych");
    EXPECT_NE(errors[0].find("Niepoprawny skrypt '" + (folder / "900002.spt").string() + "' (linia 3) "),
              std::string::npos);
    EXPECT_NE(errors[0].find("BRAK"), std::string::npos);  // the server's message
    EXPECT_EQ(stored(512), "900001");
    // Only the row of 900001 is there. The first insert of 900002 worked, but it was undone
    // together with the failing statement, so a script can be run again from its start.
    EXPECT_EQ(db.scalar("select count(*) from LZ_OPERACJE where KOD_OPERACJI > 900").toInt64(), 1);

    // The next start offers the failed script again.
    script("900002.spt", "insert into LZ_OPERACJE values (512, 902, 'x')\n#C\n");
    pressOk();
    hook.AnswerResult(ui::mrOk);
    done.clear();
    // The same updater object is used again. It starts from the stored 900001, so that script is
    // not repeated, and the earlier failure is cleared.
    EXPECT_TRUE(updater.run(done));
    EXPECT_EQ(done, "900002,900003");
    EXPECT_FALSE(updater.failed());
    EXPECT_EQ(stored(512), "900003");
}

TEST_F(UpdaterRoad, AVersionThatCannotBeStoredStopsTheRunAndNamesTheScript) {
    db.exec("CREATE EXCEPTION E_WERSJA 'wersja odrzucona'");
    // The trigger refuses just the version 900002, so the script's own statements work and storing
    // its version fails.
    db.exec("CREATE TRIGGER VK_REJESTR_TEST FOR VK_REJESTR BEFORE UPDATE AS BEGIN "
            "IF (NEW.DBVERSION = '900002') THEN EXCEPTION E_WERSJA; END");
    script("900001.spt", "insert into LZ_OPERACJE values (512, 901, 'x')\n#C\n");
    script("900002.spt", "insert into LZ_OPERACJE values (512, 902, 'x')\n#C\n");
    script("900003.spt", "insert into LZ_OPERACJE values (512, 903, 'x')\n#C\n");
    pressOk();
    udb::DatabaseUpdater updater(SysID(512), folder.string());
    std::string done;
    EXPECT_FALSE(updater.run(done));
    EXPECT_TRUE(updater.failed());
    // 900002 is not listed although its statements ran: a script counts as done once its version
    // is stored.
    EXPECT_EQ(done, "900001");
    // No "zaktualizowana prawidłowo": only the dialog was shown, and the error names the script.
    EXPECT_EQ(hook.Shown().size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Skrypt '" + (folder / "900002.spt").string() + "' został wykonany, ale nie udało się "
                             "zapisać wersji bazy danych 900002"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(updater.errorText().find("900002.spt"), std::string::npos);
    EXPECT_EQ(stored(512), "900001");
    // The script after it did not run.
    EXPECT_EQ(db.scalar("select count(*) from LZ_OPERACJE where KOD_OPERACJI = 903").toInt64(), 0);
}

// The engine under the database creator and the test databases stops the same way.
TEST_F(UpdaterRoad, RunScriptsRaisesWhenAVersionCannotBeStored) {
    // Refuses every version without a database error, to show that a plain false from setVersion
    // is enough to stop the run.
    struct Refusing : udb::DatabaseSession {
        using DatabaseSession::DatabaseSession;
        bool setVersion(SysID, const std::string&) override { return false; }
    } session(db.db());
    std::vector<std::string> done;
    script("900001.spt", "insert into LZ_OPERACJE values (512, 901, 'x')\n#C\n");
    script("900002.spt", "insert into LZ_OPERACJE values (512, 902, 'x')\n#C\n");
    try {
        udb::runScripts(session, {(folder / "900001.spt").string(), (folder / "900002.spt").string()}, SysID(512),
                        done);
        // Reached only when runScripts returns normally, which would mean that the refusal went
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const udb::ScriptError& e) {
        EXPECT_NE(e.getScriptDetails().find("900001.spt"), std::string::npos) << e.getScriptDetails();
    }
    // The first script is not reported as done, and the second must not have started.
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(db.scalar("select count(*) from LZ_OPERACJE where KOD_OPERACJI = 902").toInt64(), 0);
}

TEST_F(UpdaterRoad, Systems32And4096CarryOneVersion) {
    // System 32 has a row, 4096 none: storing the version makes one.
    db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, DBVERSION) values (32, 'S32', '000001')");
    // The script is newer than system 32's own 000001. The comparison uses the version of the
    // system given to the updater, not that of the running one.
    script("000002.spt", "insert into LZ_OPERACJE values (32, 1, 'x')\n#C\n");
    pressOk();
    hook.AnswerResult(ui::mrOk);
    udb::DatabaseUpdater updater(SysID(32), folder.string());
    std::string done;
    EXPECT_TRUE(updater.run(done));
    EXPECT_EQ(stored(32), "000002");
    EXPECT_EQ(stored(4096), "000002");
    EXPECT_TRUE(updater.setVersion("000003"));
    EXPECT_EQ(stored(32), "000003");
}

TEST_F(UpdaterRoad, AnInvalidStoredVersionIsWarnedOf) {
    // One text is a digit short and the other has a letter among its six characters; the versions
    // accepted in these tests are six digits.
    for (const char* bad : {"00001", "00a001"}) {
        db.exec(std::string("update VK_REJESTR set DBVERSION = '") + bad + "' where ID_SYSTEMU = 512");
        hook.AnswerResult(ui::mrOk);
        udb::DatabaseUpdater updater(SysID(512), folder.string());
        std::string v;
        EXPECT_FALSE(updater.hasNewScripts(v));
        // The unusable text is still handed back, so the caller can show what is stored.
        EXPECT_EQ(v, bad);
        EXPECT_EQ(hook.Shown().back().text, "Niepoprawny format zapisu wersji bazy danych. ");
        EXPECT_EQ(hook.Shown().back().caption, "Uwaga");
    }
}

TEST_F(UpdaterRoad, TheVersionColumnIsAddedWhenMissing) {
    // The Manager is disconnected while the column is dropped, because a connection that uses the
    // table can block the change. It then connects to the changed table.
    Manager::getInstance().disconnect();
    db.exec("alter table VK_REJESTR drop DBVERSION");
    Manager::getInstance().connect();
    udb::DatabaseUpdater updater(SysID(512), folder.string());
    EXPECT_FALSE(updater.ensureVersionColumn());  // added, empty: not a valid version
    // Storing works now, which proves that the call before it added the column even though it
    // returned false.
    EXPECT_TRUE(updater.setVersion("000001"));
    EXPECT_EQ(stored(512), "000001");
}

TEST_F(UpdaterRoad, OneScriptRunsWithoutTheDialogAndStoresNoVersion) {
    script("skrypt.spt", "insert into LZ_OPERACJE values (512, 901, 'x')\n#C\n");
    // A static call without an updater or a system. The file name is no version, so there is
    // nothing to compare or to store.
    EXPECT_TRUE(udb::DatabaseUpdater::runScript((folder / "skrypt.spt").string()));
    EXPECT_EQ(db.scalar("select count(*) from LZ_OPERACJE where KOD_OPERACJI = 901").toInt64(), 1);
    EXPECT_EQ(stored(512), version);
    EXPECT_TRUE(hook.Shown().empty());
}
