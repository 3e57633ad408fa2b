// The Manager's start-up road: link, connection, login with the remembered name, rights.
#include "UserTestSupport.h"

#include <cstdlib>

#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/SystemInfo.h"
#include "manager/config/VKException.h"
#include "xml/AttributeBase.h"
#include "xml/XMLSequence.h"
#include "core/DateTime.h"
#include "manager/user/AccountChecks.h"
#include "manager/user/TPasswordChg.h"
#include "manager/user/UserRules.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"

using namespace mng;

namespace {

// Brings the one shared Manager to the point just before a link is chosen, with a single link to
// this test's own database. The tests then call selectLink(), connect() and login() in that order.
struct ManagerRoad : ::testing::Test {
    ManagerRoad() {
        const auto folder = userTestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Set before the Manager starts, so that code following the XDG convention finds its
        // configuration in the test's folder and not in the home directory of whoever runs the
        // tests.
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        buildSchema(db);
        Manager& m = Manager::getInstance();
        m.init(512, 1, (folder / "errors_log.xml").string());
        Configuration& c = m.getConfiguration();
        // The configuration belongs to the shared Manager, so links added earlier in the same run
        // would otherwise still be there, and the choice of a single link would no longer hold.
        c.clear();
        Configuration::Application app(512);
        auto* link = new Configuration::Link();
        link->setId("L1");
        link->setName("Baza testowa");
        // This is a local copy, so the changes below reach the link only through
        // setConnectionInfo().
        ConnectionInfo ci = link->getConnectionInfo();
        ci.setKind(3);
        ci.setAlias(db.path());
        ci.setUser("SYSDBA");
        ci.setPassword("masterkey");
        link->setConnectionInfo(ci);
        app.getLinks().append(link);
        c.getApplications().add(app);
        installUserServices();
    }
    // done() is repeated until the Manager reports that it is no longer initialised, so the next
    // test starts from nothing. The database is a member and is destroyed after this body, so it
    // still exists while the Manager shuts down.
    ~ManagerRoad() override {
        Manager& m = Manager::getInstance();
        while (m.isInitialised()) m.done();
        m.getConfiguration().clear();
    }
    void login(ui::Form& f, const std::string& name, const std::string& password) {
        f.Find<ui::ComboBox>("cbOperator")->SetCaption(name);
        f.Find<ui::Edit>("edPassw")->SetCaption(password);
        f.Find<ui::Button>("bbLogin")->Click();
    }
    TestDatabase db;
    TestHook hook;
};

}  // namespace

TEST_F(ManagerRoad, ChoosesTheLinkLogsInRemembersTheNameAndChecksRights) {
    Manager& m = Manager::getInstance();
    const std::string programUser = Manager::windowsUserName();
    ASSERT_FALSE(programUser.empty());
    db.exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (10, 'Operator1', '" + sha1Base64("tajne") +
            "', 'A')");
    // An account named after the program user, in lower case. It has to exist for that name to be
    // proposed, since an unknown name gives way to the first operator in the list.
    db.exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (11, '" + core::AnsiLowerCase(programUser) +
            "', '" + sha1Base64("x") + "', 'A')");
    db.exec("insert into OP_OPFUN values (10, 512, 'VMREJ')");
    db.exec("insert into OP_OPFUN values (10, 1, 'ADM')");

    ASSERT_TRUE(m.selectLink());  // one link: no dialog
    m.connect();
    EXPECT_EQ(m.getSystemInfo()->getConnectionInfo().getAlias(), db.path());
    // Connecting alone logs nobody in; that takes a separate call to login().
    EXPECT_FALSE(m.isUserLogged());

    hook.Answer([&](ui::Form& f) {
        // Nothing remembered yet: the program user's name is proposed.
        EXPECT_EQ(f.Find<ui::ComboBox>("cbOperator")->Caption(), core::AnsiUpperCase(programUser));
        login(f, "operator1", "tajne");
    });
    ASSERT_TRUE(m.login());
    EXPECT_EQ(m.getUserName(), "Operator1");
    EXPECT_EQ(m.getUserID(), 10);
    EXPECT_TRUE(m.hasRight("VMREJ"));
    EXPECT_FALSE(m.hasRight("ADM"));  // ADM is a right of system 1 only
    EXPECT_TRUE(m.hasSystemRight(1, "ADM"));
    // What is remembered is the account's own spelling, Operator1, and not the "operator1" that
    // was typed.
    EXPECT_EQ(m.readLastLoggedUser(), "Operator1");

    // The next start proposes the remembered name; a cancelled re-login keeps the operator.
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Find<ui::ComboBox>("cbOperator")->Caption(), "OPERATOR1");
        f.Find<ui::Button>("bbCancel")->Click();
    });
    // The result tells whether an operator is logged in, not whether this dialog succeeded. After
    // the cancel, operator 10 from the first login is still there, so it is true.
    EXPECT_TRUE(m.login());
    EXPECT_EQ(m.getUserID(), 10);
}

TEST_F(ManagerRoad, AWrongPasswordFourTimesLeavesNobodyLoggedIn) {
    Manager& m = Manager::getInstance();
    db.exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (10, 'Operator1', '" + sha1Base64("tajne") +
            "', 'A')");
    ASSERT_TRUE(m.selectLink());
    m.connect();
    hook.Answer([&](ui::Form& f) {
        for (int i = 0; i < 4; ++i) login(f, "operator1", "zle");
    });
    // Three messages for four attempts, because the fourth failure closes the dialog without one.
    for (int i = 0; i < 3; ++i) hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(m.login());
    // A name is remembered only after a successful login, so the failed attempts leave nothing to
    // propose next time.
    EXPECT_TRUE(m.readLastLoggedUser().empty());
}

TEST_F(ManagerRoad, APasswordChangedFromTheMenuReachesTheLoggedInOperator) {
    Manager& m = Manager::getInstance();
    TPasswordChg::resetWrongPasswordCount();
    // The password is stored as plain text and no change date is given. The login must accept it
    // as it stands, and the change below replaces it with a digest.
    db.exec("insert into OP_OPER (KOD_OPER, NAZWA, HASLO, STATUS) values (10, 'Operator1', 'stare', 'A')");
    ASSERT_TRUE(m.selectLink());
    m.connect();
    hook.Answer([&](ui::Form& f) { login(f, "operator1", "stare"); });
    ASSERT_TRUE(m.login());
    EXPECT_EQ(m.getUser().getPasswordChanged(), 0.0);
    hook.Answer([&](ui::Form& f) {
        f.Find<ui::Edit>("edPassword")->SetCaption("stare");
        f.Find<ui::Edit>("edNewPsw")->SetCaption("Nowe#1");
        f.Find<ui::Edit>("edRetypePsw")->SetCaption("Nowe#1");
        f.Find<ui::Button>("bbChange")->Click();
    });
    hook.AnswerResult(ui::mrOk);  // "Hasło operatora zostało zmienione"
    EXPECT_TRUE(m.changePassword());
    // The operator held in memory must follow the database. Otherwise the session would keep the
    // old password and its missing change date until the next login.
    EXPECT_EQ(m.getUser().getPassword(), sha1Base64("Nowe#1"));
    EXPECT_EQ(m.getUser().getPasswordChanged(), core::Date());
}

TEST_F(ManagerRoad, AnErrorRecordCarriesTheScreenAndTheDatabaseVersion) {
    Manager& m = Manager::getInstance();
    ASSERT_TRUE(m.selectLink());
    m.connect();
    // Changed after connect(), so the test also covers a version that is altered while the
    // connection is already open.
    db.exec("update VK_REJESTR set dbversion='070131' where id_systemu=512");

    ui::Form form;
    form.SetName("fmRejestr");
    auto* edit = new ui::Edit(&form, &form);
    edit->SetName("edNazwa");
    form.Show();
    edit->SetFocus();

    // The record describes the screen at the moment it is built, so the form has to be shown and
    // the field focused before this line. The form is hidden only after the checks.
    const VKException::Info info(VKEDefault("Błąd", "szczegóły", "src", "f", 1));
    ASSERT_NE(info.getXML(), nullptr);
    // A missing attribute yields "(brak)" instead of a null pointer, so the check fails with a
    // readable value and the test does not crash.
    auto attr = [&](const char* path) {
        const auto* a = info.getXML()->getAttribute(path);
        return a ? a->valueText() : std::string("(brak)");
    };
    EXPECT_EQ(attr("activeForm"), "fmRejestr");
    EXPECT_EQ(attr("activeCustomForm"), "fmRejestr");
    EXPECT_EQ(attr("activeControl"), "edNazwa");
    // The colons step down through nested elements: the version sits in systemInfo inside
    // exception, while the names of the screen are read without such a path.
    EXPECT_EQ(attr("exception:systemInfo:databaseVer"), "070131");
    form.Hide();
}
