// The program's start-up road offscreen: the embedded default configuration, a new
// database with the administrator's password, the connection, the update and the login,
// and the stop with "Błąd uniemożliwiający pracę" where the road cannot go on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Startup.h"
#include "PROGMAIN/Platform.h"
#include "PROGMAIN/Rights.h"
#include "PROGMAIN/TBaseConfig.h"
#include "PROGMAIN/TMenuForm.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "data/Field.h"
#include "manager/db/QueryDB.h"
#include "manager/config/Configuration.h"
#include "manager/config/SystemInfo.h"
#include "manager/config/SysID.h"
#include "manager/config/VKException.h"
#include "manager/db/DatabaseCreator.h"
#include "sql/Database.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "manager/user/AccountChecks.h"
#include "print/PreviewForm.h"
#include "utils/kyutils/TMyIni.h"
#include "utils/ptr/Pattern.h"
#include "PROGMAIN/TPARAMS.h"
#include "manager/db/QueryDB.h"
#include "data/Field.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ModalHook.h"

namespace fs = std::filesystem;

namespace {

// Runs the program's start-up inside the test process, with real databases in a folder named after
// the test and the modal dialogs answered from a queue. A test first queues its answers in the
// order the dialogs will open, then goes through configuration, platform preparation and
// initialisation, and afterwards looks at the manager, the database, the files or the error log.
// Manager, Platform and the environment variables are shared by the whole process, so the fixture
// sets them before a test and takes the two singletons down after it. OlderDatabase builds on this
// with a database made beforehand, so its start-ups go to the update and the login instead of the
// new-database dialog.
struct StartupRoad : ::testing::Test {
    StartupRoad()
    {
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        // Only the test's own name goes into the path, not its fixture's: tests of StartupRoad and
        // OlderDatabase need different names to keep separate folders.
        folder = fs::path(tmp ? tmp : "/tmp") / "velmora_app" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Cleared at the beginning as well as at the end: a run that was killed leaves its
        // database behind, and the start would then find it and never ask for a new one.
        fs::remove_all(folder);
        fs::create_directories(folder);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("VELMORA_SCRIPTS", (fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "db" / "SPT").c_str(), 1);
        config = (folder / "velmora.xml").string();
        mng::Manager& m = mng::Manager::getInstance();
        m.init(mng::SysID(512), 1, (folder / "errors_log.xml").string());
        mng::installUserServices();
    }
    ~StartupRoad() override
    {
        // The platform goes down before the manager, and the folder is deleted last, when neither
        // should still be using the database or the log in it.
        Platform::getInstance().shutdown();
        mng::Manager& m = mng::Manager::getInstance();
        // Repeated until the manager reports itself closed, so that an initialisation on top of
        // the constructor's does not carry over into the next test of the process.
        while (m.isInitialised())
            m.done();
        m.getConfiguration().clear();
        fs::remove_all(folder);
    }
    void answerNewDatabase(const std::string& password, const std::string& retyped)
    {
        // Queued now and run later, when start() opens the dialog; the passwords are therefore
        // captured by copy.
        hook.Answer([=](ui::Form& f) {
            EXPECT_EQ(f.Caption(), "Nowa baza danych");
            f.Find<ui::Edit>("edPassword")->SetCaption(password);
            f.Find<ui::Edit>("edRetype")->SetCaption(retyped);
            f.Find<ui::Button>("bbOK")->Click();
            // A refused password leaves the dialog open with no modal result, and Cancel then ends
            // it; otherwise the modal loop would wait for ever. Any message box raised by the OK
            // click takes the next queued answer before this line is reached.
            if (f.ModalResult() == ui::mrNone)
                f.Find<ui::Button>("bbCancel")->Click();
        });
    }
    // The program's road from the configuration to the logged-in operator; false when the
    // platform did not start.
    bool start(velmora::NowaBaza dodatki = {})
    {
        // The three steps depend on each other: the platform is prepared from the loaded
        // configuration, and initialize then shows the dialogs, so every answer must already be
        // queued. `dodatki` matters only when a database is created.
        velmora::loadConfiguration({"velmora", config});
        velmora::preparePlatform(Platform::getInstance(), std::move(dodatki));
        Platform::getInstance().initialize(false);
        return Platform::getInstance().isInitialised();
    }
    // The error dialog of a failed start: its title and description lines.
    void answerErrorDialog(std::string& title, std::string& details)
    {
        // The strings are captured by reference and filled while the start is failing: they must
        // be declared before the start and outlive it, and stay empty when no error dialog came.
        hook.Answer([&title, &details](ui::Form& f) {
            title = f.Find<ui::Label>("laTitle")->Caption();
            details = f.Find<ui::Label>("laDetails")->Caption();
            f.Find<ui::Button>("bbWrite")->Click();
        });
    }
    std::string errorLog() const
    {
        // A log that was never written reads as an empty string, so a search in it fails the test
        // instead of throwing.
        std::ifstream in(folder / "errors_log.xml", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path folder;
    std::string config;
    // Complaints of the hook become non-fatal test failures. Pending() counts the answers not yet
    // used: 0 at the end of a test shows that all the expected dialogs came.
    ui::ModalHook hook{[](const std::string& m) { ADD_FAILURE() << m; }};
};

}  // namespace

TEST_F(StartupRoad, ANewInstallationCreatesItsDatabaseAndLogsTheAdministratorIn)
{
    // The dialogs in order: the new database, then the login with the password just given. The
    // operator is typed in lower case and reported below as "ADMIN".
    answerNewDatabase("Start#2026", "Start#2026");
    hook.Answer([](ui::Form& f) {
        f.Find<ui::ComboBox>("cbOperator")->SetCaption("admin");
        f.Find<ui::Edit>("edPassw")->SetCaption("Start#2026");
        f.Find<ui::Button>("bbLogin")->Click();
    });
    ASSERT_TRUE(start());

    mng::Manager& m = mng::Manager::getInstance();
    EXPECT_TRUE(core::FileExists((folder / "velmora.fdb").string()));
    EXPECT_TRUE(m.isUserLogged());
    EXPECT_EQ(m.getUserName(), "ADMIN");
    for (std::string_view code : {rights::VMREJ, rights::VMSLW, rights::VMZST, rights::VMKOP})
        EXPECT_TRUE(rights::has(code)) << code << ": the first administrator uses the whole register";
    for (const char* code : {"$NMIF", "$NMAD", "$NMOS"})
        EXPECT_TRUE(m.hasSystemRight(mng::SysID(9999), code)) << code << ": payers are picked in the entity register";
    // start() was called without additions here; the next test passes the ledger's rights and
    // expects the opposite.
    for (const rights::Prawo& p : rights::kPrawaKsiegowosci)
        EXPECT_FALSE(rights::has(p)) << p.kod << ": not the ledger's rights without the ledger";
    EXPECT_EQ(m.getSystemInfo()->getConnectionInfo().getAlias(), (folder / "velmora.fdb").string());
    EXPECT_EQ(hook.Pending(), 0u);

    // Statement lines become fees of the kind "Kod dla wyciągów" names: the new database has
    // it, and a kind added later is numbered after it.
    const int code = Parametry().KodWyciagu;
    mng::QueryDB q;
    // gen_id with step 0 reads the generator without moving it, and max() makes it an aggregate
    // that can stand beside count(*). With the code 5, for example, one row and a generator at 5
    // are expected, so a step of 1 gives the next kind 6 and not a number already taken.
    q.openSQL("select count(*) as ILE, max(gen_id(GEN_VM_SLOW, 0)) as GEN from VM_SLOW where ID_OPLATY = " +
              std::to_string(code));
    EXPECT_EQ(q.fieldByName("ILE").AsInteger(), 1) << code;
    EXPECT_EQ(q.fieldByName("GEN").AsInteger(), code);
    q.close();
}

// The full edition's new database: the first administrator also holds what it adds (every
// ledger right, each in its own system) and its statements ran with them.
TEST_F(StartupRoad, ANewDatabaseGetsTheEditionsRightsAndStatements)
{
    answerNewDatabase("Start#2026", "Start#2026");
    hook.Answer([](ui::Form& f) {
        f.Find<ui::ComboBox>("cbOperator")->SetCaption("admin");
        f.Find<ui::Edit>("edPassw")->SetCaption("Start#2026");
        f.Find<ui::Button>("bbLogin")->Click();
    });
    // The first inner list holds the rights to grant, the second the SQL to run on the new
    // database. The Polish letters of OPIS are compared after reading them back, so a wrong
    // character conversion on the way fails the test too.
    ASSERT_TRUE(start({{std::begin(rights::kPrawaKsiegowosci), std::end(rights::kPrawaKsiegowosci)},
                       {"insert into VK_REJESTR (ID_SYSTEMU, NAZWA, OPIS) values (8, 'OBLIGON', 'Księgowość zobowiązań')"}}));
    for (const rights::Prawo& p : rights::kPrawaKsiegowosci)
        EXPECT_TRUE(rights::has(p)) << p.system << "/" << p.kod;
    EXPECT_TRUE(rights::has(rights::VMREJ));
    mng::QueryDB q;
    q.openSQL("select OPIS from VK_REJESTR where ID_SYSTEMU = 8");
    EXPECT_EQ(q.fieldByName("OPIS").AsString(), "Księgowość zobowiązań");
    q.close();
}

TEST_F(StartupRoad, AStartedProgramPreviewsFilledTemplatesAndHasChosenItsReportPreview)
{
    kyutils::TMyIni ini;
    // The setting is erased so that the value found after the start is one the start wrote, not
    // one left from before. It is erased again at the end for the tests that follow.
    ini.file().eraseSection("frmNetPrev");
    answerNewDatabase("Start#2026", "Start#2026");
    hook.Answer([](ui::Form& f) {
        f.Find<ui::ComboBox>("cbOperator")->SetCaption("admin");
        f.Find<ui::Edit>("edPassw")->SetCaption("Start#2026");
        f.Find<ui::Button>("bbLogin")->Click();
    });
    ASSERT_TRUE(start());
    // The empty default tells a missing entry from a written one.
    EXPECT_EQ(ini.readString("frmNetPrev", "VIEW", ""), "STD");

    const fs::path file = folder / "POTW.RTF";
    // The byte b3 is "ł" in code page 1250, so the preview must show "Opłata". The temporary
    // stream closes at the end of the statement, which puts the whole file on disk before the
    // pattern reads it.
    std::ofstream(file, std::ios::binary) << "{\\rtf1\\ansi\\ansicpg1250 Op\\'b3ata skarbowa\\par}";
    std::string caption, text;
    hook.Answer([&](ui::Form& f) {
        caption = f.Caption();
        // When some other form opens, the text stays empty and the check below fails; the form is
        // closed either way, so the test cannot hang.
        if (auto* preview = dynamic_cast<prn::PreviewForm*>(&f))
            text = preview->Pages().PageText(0);
        f.SetModalResult(ui::mrCancel);
    });
    ptr::Pattern pattern;
    pattern.fileName = file.string();
    EXPECT_TRUE(pattern.processEx());
    EXPECT_EQ(caption, "Podgląd wydruku");
    EXPECT_NE(text.find("Opłata skarbowa"), std::string::npos) << text;
    EXPECT_EQ(hook.Pending(), 0u);
    ini.file().eraseSection("frmNetPrev");
}

TEST_F(StartupRoad, NoDatabaseIsCreatedWithoutAnAgreedPassword)
{
    // The message box opens inside the click on OK, before the dialog's own answer has finished.
    // The order is thus: the dialog, the message over it, Cancel on the dialog, and the error
    // dialog of the stopped start.
    answerNewDatabase("jedno", "drugie");
    hook.AnswerResult(ui::mrOk);  // "Hasło i jego potwierdzenie nie są zgodne."
    std::string title, details;
    answerErrorDialog(title, details);
    EXPECT_FALSE(start()) << "the start-up went on without a database";
    EXPECT_EQ(title + "|" + details,
              "Błąd uniemożliwiający pracę|Nie utworzono bazy danych " + (folder / "velmora.fdb").string());
    EXPECT_FALSE(core::FileExists((folder / "velmora.fdb").string()));
    // Fatal, because the next line indexes the list: entry 0 is the password dialog, entry 1 the
    // message box.
    ASSERT_GE(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, "Hasło i jego potwierdzenie nie są zgodne.");
}

TEST_F(StartupRoad, AnInvalidCipherKeySettingStopsTheStartBeforeAnyFileIsTouched)
{
    // ADD_FAILURE does not leave the loop, so the second key is tried even when the first was
    // wrongly accepted.
    for (const char* key : {"krotki", "0=x>[?Q}|zs(eC/R{TcO*grbE@ZJ~7S:M!v^f&)kVn,+1qdhHaj'9YB2oN8PA] lK<mX5G.pywW_$-3i%`uDILF6t#4"}) {
        setenv("VELMORA_CIPHER_KEY", key, 1);
        try {
            velmora::loadConfiguration({"velmora", config});
            ADD_FAILURE() << "started with the key " << key;
        } catch (const mng::VKEDefault& e) {
            EXPECT_EQ(e.getMessage(), "Nieprawidłowe ustawienie klucza szyfru haseł");
            EXPECT_NE(e.getDetails().find("VELMORA_CIPHER_KEY"), std::string::npos);
            // The message has to name the variable for the user to correct it, but must not repeat
            // its value, which would put a key on the screen.
            EXPECT_EQ(e.getDetails().find(key), std::string::npos) << "the key is shown";
        }
    }
    // The variable belongs to the process: left set, it would stop the start in the tests that run
    // after this one.
    unsetenv("VELMORA_CIPHER_KEY");
    // The default configuration is normally written by the load; its absence shows that the key is
    // checked first.
    EXPECT_FALSE(core::FileExists(config));
}

namespace {

// A database made by an earlier installation from the scripts in folder/SPT, which the
// start-up then reads.
struct OlderDatabase : StartupRoad {
    // The base constructor has already made the folder and pointed VELMORA_SCRIPTS at the source
    // tree. Here it is pointed at a copy, so that script() can add files without changing the
    // sources. The database is created before any are added, which leaves the added ones pending.
    OlderDatabase()
    {
        scripts = folder / "SPT";
        fs::copy(fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "db" / "SPT", scripts);
        setenv("VELMORA_SCRIPTS", scripts.c_str(), 1);
        database = (folder / "velmora.fdb").string();
        mng::DatabaseCreator::create(database, scripts.string(), "Start#2026");
    }
    // The file name carries the version: "900001.spt" brings the database to 900001. Call it
    // before the start, which reads the folder.
    void script(const std::string& name, const std::string& text)
    {
        std::ofstream(scripts / name, std::ios::binary) << text;
    }
    // Reads through a connection of its own, independent of the manager's: the first column of the
    // first row, or an empty Variant when there is no row.
    core::Variant scalar(const std::string& sqlText)
    {
        sql::ConnectParams p;
        p.database = database;
        p.user = "SYSDBA";
        p.charset = "WIN1250";
        sql::Database db;
        db.attach(p);
        sql::Transaction tx(db);
        tx.start();
        sql::Statement st(db, tx);
        st.prepare(sqlText);
        st.open();
        core::Variant v = st.fetch() ? st.value(std::size_t(0)) : core::Variant();
        st.close();
        tx.commit();
        db.detach();
        return v;
    }
    // The commit makes the change visible to the program's own connection, including one already
    // open.
    void execute(const std::string& sqlText)
    {
        sql::ConnectParams p;
        p.database = database;
        p.user = "SYSDBA";
        p.charset = "WIN1250";
        sql::Database db;
        db.attach(p);
        sql::Transaction tx(db);
        tx.start();
        sql::Statement st(db, tx);
        st.prepare(sqlText);
        st.execute();
        tx.commit();
        db.detach();
    }
    fs::path scripts;
    std::string database;
};

}  // namespace

TEST_F(OlderDatabase, IsUpdatedAfterTheConnectionAndBeforeTheLogin)
{
    // The number is far above the shipped scripts, so this is the one script the updater has to
    // run.
    script("900001.spt", "insert into LZ_OPERACJE values (512, 901, 'Nowa operacja')\n#C\n");
    std::vector<std::string> order;
    hook.Answer([&](ui::Form& f) {
        order.push_back(f.Caption());
        f.Find<ui::Button>("bbWrite")->Click();
    });
    hook.AnswerResult(ui::mrOk);  // "Baza danych została zaktualizowana prawidłowo do wersji: 900001   "
    hook.Answer([&](ui::Form& f) {
        order.push_back("login");
        f.Find<ui::ComboBox>("cbOperator")->SetCaption("admin");
        f.Find<ui::Edit>("edPassw")->SetCaption("Start#2026");
        f.Find<ui::Button>("bbLogin")->Click();
    });
    EXPECT_TRUE(start());
    EXPECT_TRUE(mng::Manager::getInstance().isUserLogged());
    // The success message between the two is answered by AnswerResult and leaves no entry here.
    EXPECT_EQ(order, (std::vector<std::string>{"Aktualizacja bazy danych", "login"}));
    mng::Manager::getInstance().disconnect();
    EXPECT_EQ(scalar("select DBVERSION from VK_REJESTR where ID_SYSTEMU = 512").toString(), "900001");
    EXPECT_EQ(scalar("select OPIS from LZ_LOG where ID_SYSTEMU = 512 and KOD_OPERACJI = 3").toString(),
              "Skrypty do wersji: 900001");
}

TEST_F(OlderDatabase, AFailedUpdateStopsTheStartWithItsMessage)
{
    // The table does not exist, so the script fails when it is run. No success message or login
    // follows: the updater's answer and the error dialog's are the only ones queued.
    script("900001.spt", "insert into BRAK_TABELI values (1)\n#C\n");
    hook.Answer([](ui::Form& f) { f.Find<ui::Button>("bbWrite")->Click(); });
    std::string title, details;
    answerErrorDialog(title, details);
    EXPECT_FALSE(start()) << "the start went on";
    EXPECT_EQ(title, "Błąd uniemożliwiający pracę");
    EXPECT_EQ(details, "Baza danych nie została zaktualizowana");
    // The dialog gives only the general outcome; the script error with the table's name goes to
    // the log.
    const std::string log = errorLog();
    EXPECT_NE(log.find("Niepoprawny skrypt"), std::string::npos) << log;
    EXPECT_NE(log.find("BRAK_TABELI"), std::string::npos);
    EXPECT_FALSE(mng::Manager::getInstance().isUserLogged());
    mng::Manager::getInstance().disconnect();
    // Compared with the failed version only, so the test holds whatever the newest shipped script
    // is.
    EXPECT_NE(scalar("select DBVERSION from VK_REJESTR where ID_SYSTEMU = 512").toString(), "900001");
    // No version was reached: no change-log row.
    EXPECT_EQ(scalar("select count(*) from LZ_LOG where ID_SYSTEMU = 512 and KOD_OPERACJI = 3").toInt(), 0);
}

TEST_F(StartupRoad, ALeftoverOfAnInterruptedCreationIsRemoved)
{
    const std::string database = (folder / "velmora.fdb").string();
    // The path is asked of the creator, so the test follows its naming. The content is not a
    // database: creation has to get past such a file, not open it.
    const std::string leftover = mng::DatabaseCreator::temporaryPath(database);
    { std::ofstream(leftover) << "pół bazy"; }
    answerNewDatabase("Start#2026", "Start#2026");
    hook.Answer([](ui::Form& f) {
        f.Find<ui::ComboBox>("cbOperator")->SetCaption("admin");
        f.Find<ui::Edit>("edPassw")->SetCaption("Start#2026");
        f.Find<ui::Button>("bbLogin")->Click();
    });
    EXPECT_TRUE(start());
    EXPECT_FALSE(fs::exists(leftover));
}

TEST_F(OlderDatabase, ACancelledLoginStopsTheStartAndIsLogged)
{
    // The database exists and no script is pending, so the login is the first dialog.
    hook.Answer([](ui::Form& f) { f.Find<ui::Button>("bbCancel")->Click(); });
    std::string title, details;
    answerErrorDialog(title, details);
    EXPECT_FALSE(start());
    EXPECT_EQ(title + "|" + details, "Błąd uniemożliwiający pracę|Operator nie został zalogowany");
    EXPECT_NE(errorLog().find("Platform::initialize"), std::string::npos);
    EXPECT_EQ(hook.Pending(), 0u);
}

TEST_F(OlderDatabase, AnEmptyVersionIsTakenFromTheAdministrationRowWithoutItsDots)
{
    // The newest script of the folder, written as the older programs kept it ("00.00.31").
    std::string newest;
    // The directory is listed in no particular order, hence the maximum. Comparing as text works
    // because the names are numbers padded to six digits: "000031" is above "000009" and becomes
    // "00.00.31".
    for (const auto& e : fs::directory_iterator(scripts))
        newest = std::max(newest, e.path().stem().string());
    const std::string dotted = newest.substr(0, 2) + "." + newest.substr(2, 2) + "." + newest.substr(4, 2);
    execute("update VK_REJESTR set DBVERSION = null where ID_SYSTEMU = 512");
    // The version stands after 23 filler characters, not counting the two leading spaces, and is
    // followed by "xyz": exactly its eight characters must be picked out, and the dots dropped
    // before it is stored.
    execute("update or insert into VK_REJESTR (ID_SYSTEMU, NAZWA, PARAMS) values (2, 'VELMORA', '  " +
            std::string(23, 'x') + dotted + "xyz  ') matching (ID_SYSTEMU)");
    hook.Answer([](ui::Form& f) {
        f.Find<ui::ComboBox>("cbOperator")->SetCaption("admin");
        f.Find<ui::Edit>("edPassw")->SetCaption("Start#2026");
        f.Find<ui::Button>("bbLogin")->Click();
    });
    ASSERT_TRUE(start());  // no script is newer: no updater dialog
    mng::Manager::getInstance().disconnect();
    EXPECT_EQ(scalar("select DBVERSION from VK_REJESTR where ID_SYSTEMU = 512").toString(), newest);
}

TEST_F(StartupRoad, AFailedConnectionStopsTheStartWithTheServersReason)
{
    velmora::loadConfiguration({"velmora", config});
    // Done by hand instead of through start(), because the address must change between loading the
    // configuration and preparing the platform. It names a server, not a local file, so a failed
    // connection is expected and no offer to create a database.
    for (auto& app : mng::Manager::getInstance().getConfiguration().getApplications())
        for (auto& l : app.getLinks())
            l->getConnectionInfo().setAlias("127.0.0.1/1:/brak/baza.fdb");  // nothing listens on port 1
    velmora::preparePlatform(Platform::getInstance());
    std::string title, details;
    answerErrorDialog(title, details);
    Platform::getInstance().initialize(false);
    EXPECT_FALSE(Platform::getInstance().isInitialised());
    EXPECT_EQ(title, "Błąd uniemożliwiający pracę");
    EXPECT_NE(details.find("Błąd podczas nawiązywania połączenia z bazą danych"), std::string::npos) << details;
}

// The older tools' configuration is filled again at each activation of the main window: after
// a change of operator it names the new one, and a value changed meanwhile comes back.
TEST_F(OlderDatabase, TheMainWindowFillsTheOlderConfigurationAtEachActivation)
{
    // Only queues the answer; the dialog comes with the next start or login. The inner lambda
    // copies both strings, as the arguments are temporaries gone by then.
    auto login = [this](const std::string& name, const std::string& password) {
        hook.Answer([=](ui::Form& f) {
            f.Find<ui::ComboBox>("cbOperator")->SetCaption(name);
            f.Find<ui::Edit>("edPassw")->SetCaption(password);
            f.Find<ui::Button>("bbLogin")->Click();
        });
    };
    login("admin", "Start#2026");
    ASSERT_TRUE(start());
    // A reference to the shared object, so later fills show through it; it hides the fixture's
    // `config` path from here on. The fields are cleared to prove that the activation fills them,
    // not the start.
    TBaseConfig& config = baseConfig();
    config.DBUserName.clear();
    config.DBPath.clear();

    TMenuForm f;
    f.OnActivate(&f);
    EXPECT_EQ(config.DBUserName, "ADMIN");
    EXPECT_EQ(config.UserName, "ADMIN");
    EXPECT_EQ(config.DBPath, database);

    execute("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, OPIS, STATUS) values (77, 'KOWALSKA', 'haslo', "
            "'Anna Kowalska', 'A')");
    login("KOWALSKA", "haslo");
    // A second login over the first, without a restart: the change of operator as the running
    // program does it.
    ASSERT_TRUE(mng::Manager::getInstance().login());
    config.DBPath = "inna";
    EXPECT_EQ(config.DBUserName, "ADMIN") << "not filled before the activation";
    f.OnActivate(&f);
    EXPECT_EQ(config.DBUserName, "KOWALSKA");
    EXPECT_EQ(config.DBUserNo, 77);
    EXPECT_EQ(config.DBUserFullName, "Anna Kowalska");
    EXPECT_EQ(config.UserName, "KOWALSKA");
    EXPECT_EQ(config.DBPath, database);
    EXPECT_EQ(hook.Pending(), 0u);
}

// The splash gives way to the login dialog: it is not left standing beside it.
TEST_F(OlderDatabase, TheSplashIsGoneWhenTheLoginDialogShows)
{
    // True until the dialog is seen, so the test also fails when no login dialog comes at all.
    bool splashBesideLogin = true;
    hook.Answer([&](ui::Form& f) {
        splashBesideLogin = false;
        // Qt lists hidden top-level widgets too; a splash that is hidden but not yet deleted
        // counts as gone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "SplashScreen")
                splashBesideLogin = true;
        f.Find<ui::ComboBox>("cbOperator")->SetCaption("admin");
        f.Find<ui::Edit>("edPassw")->SetCaption("Start#2026");
        f.Find<ui::Button>("bbLogin")->Click();
    });
    velmora::loadConfiguration({"velmora", config});
    velmora::preparePlatform(Platform::getInstance());
    // start() passes false here, so the steps are written out to pass true.
    Platform::getInstance().initialize(true);
    EXPECT_TRUE(Platform::getInstance().isInitialised());
    EXPECT_FALSE(splashBesideLogin);
}
