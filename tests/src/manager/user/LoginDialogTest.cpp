// The login road with its dialogs, offscreen, on a real embedded database.
#include "UserTestSupport.h"

#include "LocalHttpServer.h"

#include "core/DateTime.h"
#include "core/Format.h"
#include "manager/Manager.h"
#include "manager/user/AccountChecks.h"
#include "manager/user/SystemParams.h"
#include "manager/user/TPasswordChg.h"
#include "manager/user/TfmLoginUser.h"
#include "manager/user/UserLoader.h"
#include "manager/user/UserRules.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Form.h"

using namespace mng;

namespace {

// A login attempt inside the shown login dialog.
void attempt(ui::Form& f, const std::string& name, const std::string& password) {
    // The name goes in as typed text, not as a pick from the list, so a test can also enter one
    // that has no account, such as "kto to". Both fields are filled again on each call, so a retry
    // does not depend on what the dialog left in them after a refusal.
    f.Find<ui::ComboBox>("cbOperator")->SetCaption(name);
    f.Find<ui::Edit>("edPassw")->SetCaption(password);
    f.Find<ui::Button>("bbLogin")->Click();
}

// Drives the password change dialog through one try. Closing is left to the dialog, so several
// calls in a row work only as long as each refusal keeps it open.
void typePasswords(ui::Form& f, const std::string& old, const std::string& fresh, const std::string& retyped) {
    f.Find<ui::Edit>("edPassword")->SetCaption(old);
    f.Find<ui::Edit>("edNewPsw")->SetCaption(fresh);
    f.Find<ui::Edit>("edRetypePsw")->SetCaption(retyped);
    f.Find<ui::Button>("bbChange")->Click();
}

// The result carries its own SQL quotes and is pasted straight into an update statement. The days
// are subtracted from the date value, so month ends come out right: 40 days before 12 March 2026
// gives '2026-01-31 10:00:00'.
std::string daysAgo(int days) {
    int y, m, d;
    core::DecodeDate(core::Date() - days, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d 10:00:00'", y, m, d);
    return buf;
}

// Two active operators with digested passwords, one account with status B, and one right held by
// operator 10. Tests alter these rows, so they are added anew for each test.
struct LoginFixture : ::testing::Test {
    LoginFixture() {
        // The counter is static in TPasswordChg and outlives a fixture. Without the reset, a test
        // that enters four wrong passwords would leave the change dialog barred for the tests that
        // run after it.
        TPasswordChg::resetWrongPasswordCount();
        db.addUser(10, "Operator1", sha1Base64("tajne"));
        db.addUser(11, "Adam", sha1Base64("adam1"));
        db.addUser(12, "Zablokowany", sha1Base64("tajne"), "B");
        db.grant(10, 512, "VMREJ");
    }
    // Returns only once the dialog has ended, so the form scripts and message answers must be
    // queued on the hook beforehand, in the order the windows appear.
    User login(const std::string& proposed = {}) {
        return runLoginDialog(db.connection(), "Gmina", "Velmora", "1.0", proposed);
    }
    UserDb db;
    TestHook hook;
};

}  // namespace

TEST_F(LoginFixture, ListsActiveOperatorsInCapitalsAndLogsInWithAnyCase) {
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Caption(), "Logowanie do systemu");
        auto* cb = f.Find<ui::ComboBox>("cbOperator");
        // Zablokowany and the installation's ADMIN have status B and are left out. The others
        // stand in alphabetical order, although Operator1 was added first.
        EXPECT_EQ(cb->Items(), (std::vector<std::string>{"ADAM", "OPERATOR1"}));
        EXPECT_EQ(cb->Caption(), "OPERATOR1");  // the proposed name, found ignoring case
        // Spaces around both values must be dropped before the check: the stored digest is that of
        // "tajne", without spaces.
        attempt(f, "  operator1 ", " tajne ");
    });
    User u = login("operator1");
    ASSERT_TRUE(u.isValid());
    EXPECT_EQ(u.getID(), 10);
    EXPECT_TRUE(u.hasRight(512, "VMREJ"));
    // The right was granted for system 512, so the same code asked for system 1 is refused.
    EXPECT_FALSE(u.hasRight(1, "VMREJ"));
}

TEST_F(LoginFixture, AnUnknownProposedNameShowsTheFirstOperator) {
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Find<ui::ComboBox>("cbOperator")->Caption(), "ADAM");
        f.Find<ui::Button>("bbCancel")->Click();
    });
    EXPECT_FALSE(login("nieznany").isValid());
}

// The password given here is the right one, so only the status stops the login. Five attempts are
// one more than the four failures that would close the dialog, which proves that none of them
// counts.
TEST_F(LoginFixture, ALockedAccountGetsItsMessageAndIsNotCounted) {
    hook.Answer([&](ui::Form& f) {
        auto& dlg = static_cast<TfmLoginUser&>(f);
        for (int i = 0; i < 5; ++i) attempt(f, "zablokowany", "tajne");
        EXPECT_EQ(dlg.failureCount(), 0);
        f.Find<ui::Button>("bbCancel")->Click();
    });
    // One answer for each refused attempt. With the login dialog itself, recorded first, that
    // makes the six windows expected below, and the messages start at index 1.
    for (int i = 0; i < 5; ++i) hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(login().isValid());
    ASSERT_EQ(hook.Shown().size(), 6u);
    EXPECT_EQ(hook.Shown()[1].text, "Konto użytkownika jest zablokowane");
    EXPECT_EQ(hook.Shown()[1].caption, "Logowanie do systemu");
    EXPECT_EQ(db.count("LZ_LOG"), 0);
}

TEST_F(LoginFixture, TheFourthFailureClosesLocksAndWritesTheChangeLog) {
    db.setParams("<systemParams blockUserAccount=\"T\"/>");
    hook.Answer([&](ui::Form& f) {
        // The list is sorted, with ADAM at index 0, so index 1 is OPERATOR1.
        f.Find<ui::ComboBox>("cbOperator")->SetItemIndex(1);  // OPERATOR1 picked from the list
        for (int i = 0; i < 4; ++i) attempt(f, "OPERATOR1", "zle");
    });
    // Only the first three failures show a message; the fourth closes the dialog without one.
    // Hence three answers, and four recorded windows including the dialog.
    for (int i = 0; i < 3; ++i) hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(login().isValid());
    ASSERT_EQ(hook.Shown().size(), 4u);
    EXPECT_EQ(hook.Shown()[3].text, "Niepoprawna nazwa użytkownika lub niepoprawne hasło");
    EXPECT_EQ(db.text("select STATUS from OP_OPER where KOD_OPER=10"), "B");
    // The doubled quotes are SQL escapes for the single quotes stored around the name. The entry
    // holds the name as entered, OPERATOR1, and not the account's own spelling, Operator1.
    EXPECT_EQ(db.count("LZ_LOG", "ID_SYSTEMU=1 and KOD_OPERACJI=1 and KOD_OPERATORA=10 and "
                                 "OPIS='Operator ''OPERATOR1'' trzykrotnie podał niepoprawne hasło'"),
              1);
    EXPECT_EQ(db.count("LZ_LOG", "OPIS containing 'zle'"), 0);  // no password in the log
}

// No parameters are set, so the flag that locks accounts is off. The name belongs to no account
// either, and the log entry must still be written, with a null operator code and the typed name in
// its text.
TEST_F(LoginFixture, WithoutTheLockFlagTheFourthFailureOnlyLogs) {
    hook.Answer([&](ui::Form& f) {
        for (int i = 0; i < 4; ++i) attempt(f, "kto to", "zle");
    });
    for (int i = 0; i < 3; ++i) hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(login().isValid());
    EXPECT_EQ(db.count("OP_OPER", "STATUS='B'"), 2);  // the installation's ADMIN and Zablokowany
    EXPECT_EQ(db.count("LZ_LOG", "KOD_OPERATORA is null and OPIS starting with 'Operator ''kto to'''"), 1);
}

// The path is: login dialog, notice of expiry, forced change dialog, question whether to close it,
// notice of the lock. Giving up the change locks the account and makes the login fail, although
// the password was right.
TEST_F(LoginFixture, AnExpiredPasswordWithTheLockFlagMustBeChanged) {
    // Forty days is past the 30 days of validity set on the next line, so the right password is
    // accepted but counts as expired.
    db.exec("update OP_OPER set DATA_ZMH=" + daysAgo(40) + " where KOD_OPER=10");
    db.setParams("<systemParams passwordValidity=\"30\" blockAccWhenPasswNotChanged=\"T\"/>");
    hook.Answer([&](ui::Form& f) { attempt(f, "operator1", "tajne"); });
    hook.AnswerResult(ui::mrOk);  // "Minął okres ważności hasła!..."
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Name(), "PasswordChg");
        f.Find<ui::Button>("bbCancel")->Click();
    });
    hook.AnswerResult(ui::mrYes);  // close anyway?
    hook.AnswerResult(ui::mrOk);   // locked
    EXPECT_FALSE(login().isValid());
    const auto& shown = hook.Shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1].caption, "Kontrola poprawności hasła");
    EXPECT_EQ(shown[3].caption, "Uwaga");
    EXPECT_EQ(shown[4].text, "Konto użytkownika zostało zablokowane z powodu niezmieniania hasło po upływie okresu "
                             "jego ważności");
    EXPECT_EQ(db.text("select STATUS from OP_OPER where KOD_OPER=10"), "B");
}

// Without the lock flag the expiry comes as a yes or no question, not as a notice. Yes leads to
// the change dialog, and a successful change there lets the same login go on to its end.
TEST_F(LoginFixture, AnExpiredPasswordChangedInTheForcedDialog) {
    db.exec("update OP_OPER set DATA_ZMH=" + daysAgo(40) + " where KOD_OPER=10");
    db.setParams("<systemParams passwordValidity=\"30\" passwordMinLength=\"6\"/>");
    hook.Answer([&](ui::Form& f) { attempt(f, "operator1", "tajne"); });
    hook.AnswerResult(ui::mrYes);  // show the change dialog?
    hook.Answer([&](ui::Form& f) {
        EXPECT_EQ(f.Find<ui::Edit>("edUser")->Caption(), "Operator1");
        // "krótk" has five characters against a minimum of six, so this try is refused and the
        // dialog stays open for the next one.
        typePasswords(f, "tajne", "krótk", "krótk");
        // The spaces differ between the new password and its repetition, so the two match only
        // after trimming. The digest checked at the end is that of "Nowe#1" alone.
        typePasswords(f, " tajne ", "  Nowe#1 ", "Nowe#1");
    });
    hook.AnswerResult(ui::mrOk);  // too short
    hook.AnswerResult(ui::mrOk);  // changed
    User u = login();
    ASSERT_TRUE(u.isValid());
    // Index 0 is the login dialog, 1 the question and 2 the change dialog, so the first message
    // from inside the change dialog is at 3.
    EXPECT_EQ(hook.Shown()[3].text, "Hasło musi składać się z co najmniej 6 znaków");
    EXPECT_EQ(hook.Shown()[3].caption, "Kontrola poprawności danych");
    EXPECT_EQ(hook.Shown()[4].text, "Hasło operatora zostało zmienione");
    EXPECT_EQ(db.text("select HASLO from OP_OPER where KOD_OPER=10"), sha1Base64("Nowe#1"));
    // The change is stored as a bare date, with no time of day, so it equals today's date exactly.
    EXPECT_EQ(db.scalar("select DATA_ZMH from OP_OPER where KOD_OPER=10").toDateTime(), core::Date());
}

// Without the lock flag a refusal to change has no effect on the login: the operator gets in and
// the old digest stays in the database.
TEST_F(LoginFixture, AnExpiredPasswordDeclinedStillLogsIn) {
    db.exec("update OP_OPER set DATA_ZMH=" + daysAgo(40) + " where KOD_OPER=10");
    db.setParams("<systemParams passwordValidity=\"30\"/>");
    hook.Answer([&](ui::Form& f) { attempt(f, "operator1", "tajne"); });
    hook.AnswerResult(ui::mrNo);
    EXPECT_TRUE(login().isValid());
    EXPECT_EQ(db.text("select HASLO from OP_OPER where KOD_OPER=10"), sha1Base64("tajne"));
}

TEST_F(LoginFixture, PasswordChangeRefusesEveryBreachWithItsMessage) {
    db.setParams("<systemParams passwordMinLength=\"4\" passwordCheckChars=\"T\" passwordSpecialChars=\"T\"/>");
    User u = UserLoader(db.connection()).readUser(10);
    struct Case {
        const char* old;
        const char* fresh;
        const char* retyped;
        const char* message;
    };
    // A row may break more than one rule, and the expected message then shows which check comes
    // first. Repeating "tajne" is also letters only, yet the sameness is reported; an empty
    // password is also too short, yet the emptiness is reported.
    const std::vector<Case> cases = {
        {"tajne", "Abc!1", "Abc!2", "Nowe hasło i jego potwierdzenie nie są takie same"},
        {"tajne", "tajne", "tajne", "Nowe hasło ma taką samą wartość, jak dotychczasowe"},
        {"tajne", "", "", "Hasło nie może być puste"},
        {"tajne", "Ab!", "Ab!", "Hasło musi składać się z co najmniej 4 znaków"},
        {"tajne", "Abcdef", "Abcdef", "Hasło nie może składać się z samych liter.\nNależy użyć także innych znaków (np. cyfr)."},
        {"tajne", "Abcde1", "Abcde1", "Hasło musi zawierać znaki specjalne oraz duże i małe litery"},
        {"zle", "Abcde!", "Abcde!", "Niepoprawne hasło użytkownika"},
        {sha1Base64("tajne").c_str(), "Abcde!", "Abcde!", "Niepoprawne hasło użytkownika"},
    };
    // The rows run in one open dialog, so this also shows that a refusal does not close it. Cancel
    // at the end is what makes the change return false.
    hook.Answer([&](ui::Form& f) {
        for (const Case& c : cases) typePasswords(f, c.old, c.fresh, c.retyped);
        f.Find<ui::Button>("bbCancel")->Click();
    });
    for (std::size_t i = 0; i < cases.size(); ++i) hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(changeUserPassword(db.connection(), u, "Gmina", "Velmora", "1.0"));
    ASSERT_EQ(hook.Shown().size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(hook.Shown()[i + 1].text, cases[i].message);
    EXPECT_EQ(db.text("select HASLO from OP_OPER where KOD_OPER=10"), sha1Base64("tajne"));
    // The first six rows give the right current password and break a rule for the new one. Such
    // refusals leave the counter alone; only a wrong current password raises it.
    EXPECT_EQ(TPasswordChg::wrongPasswordCount(), 2);
}

// The counter carries over from one dialog to the next: three failures in the first, one more in
// the second, and the third call is refused without a dialog. This is why the fixture resets it.
TEST_F(LoginFixture, FourWrongCurrentPasswordsBarTheDialogForTheRun) {
    User u = UserLoader(db.connection()).readUser(10);
    hook.Answer([&](ui::Form& f) {
        for (int i = 0; i < 3; ++i) typePasswords(f, "zle", "Nowe#1", "Nowe#1");
        f.Find<ui::Button>("bbCancel")->Click();
    });
    for (int i = 0; i < 3; ++i) hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(changeUserPassword(db.connection(), u, "", "", ""));
    hook.Answer([&](ui::Form& f) { typePasswords(f, "zle", "Nowe#1", "Nowe#1"); });  // the fourth closes
    hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(changeUserPassword(db.connection(), u, "", "", ""));
    hook.AnswerResult(ui::mrOk);  // refused before showing
    EXPECT_FALSE(changeUserPassword(db.connection(), u, "", "", ""));
    EXPECT_EQ(hook.Shown().back().text,
              "Okno dialogowe do zmiany hasła nie zostanie wyświetlone, ponieważ\nużytkownik trzykrotnie podał błędne hasło");
}

TEST_F(LoginFixture, ARequiredExternalLoginThatRefusesKeepsTheDialogOpen) {
    testsupport::LocalHttpServer server;
    // The handler captures this by reference and reads it at each request, so the test can change
    // the service's answer between two attempts in the same dialog: 0 refuses, 1 accepts.
    int reply = 0;
    server.route("/ws", [&](const testsupport::RecordedRequest&) {
        testsupport::ScriptedReply r = testsupport::ScriptedReply::text(
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            "<SprawdzLoginResponse xmlns=\"urn:zazir\"><SprawdzLoginResult>" +
            std::to_string(reply) + "</SprawdzLoginResult></SprawdzLoginResponse></soap:Body></soap:Envelope>");
        r.headers.push_back({"Content-Type", "text/xml; charset=utf-8"});
        return r;
    });
    // The same refusal is played with both settings. With "T" it stops the login until the service
    // agrees; with "N" it is only reported, and the local check is enough.
    for (const char* required : {"T", "N"}) {
        SCOPED_TRACE(required);
        db.setParams("<systemParams><loginWS id=\"0\" url=\"" + server.url("/ws") + "\" nameSpace=\"urn:zazir\" required=\"" +
                     required + "\"/></systemParams>");
        // This hook hides the fixture's own, so each round starts with an empty record and the
        // indexes below count from that round's login dialog.
        TestHook hook;
        reply = 0;
        bool stillOpen = false;
        hook.Answer([&](ui::Form& f) {
            EXPECT_EQ(f.Caption(), "Logowanie do systemu (OD)");
            attempt(f, "operator1", "tajne");
            // Read straight after the refused attempt. A modal result still at mrNone means that
            // the dialog waits for another try; in the "N" round it is already set, so no second
            // attempt is made.
            stillOpen = f.ModalResult() == ui::mrNone;
            if (stillOpen) {
                reply = 1;
                attempt(f, "operator1", "tajne");
            }
        });
        hook.AnswerResult(ui::mrOk);  // "Niepoprawna nazwa lub hasło"
        // Only the "T" round reaches an accepted reply, and so only that round has a second
        // message to answer.
        if (std::string(required) == "T") hook.AnswerResult(ui::mrOk);  // "Logowanie zakończone pomyślnie"
        EXPECT_TRUE(login().isValid());
        EXPECT_EQ(stillOpen, std::string(required) == "T");
        EXPECT_EQ(hook.Shown()[1].caption, "Logowanie do systemu 'za-Zir System (VUZU Lublin)'");
        EXPECT_EQ(hook.Shown()[1].text, "Niepoprawna nazwa lub hasło");
    }
}

TEST_F(LoginFixture, AFailingLockIsReportedAndTheLoginStillFails) {
    db.exec("update OP_OPER set DATA_ZMH=" + daysAgo(40) + " where KOD_OPER=10");
    db.setParams("<systemParams passwordValidity=\"30\" blockAccWhenPasswNotChanged=\"T\"/>");
    db.exec("create exception E_NO_LOCK 'blokada niedozwolona'");
    // Raised before the update, the exception stops only writes that set status B, so the lock
    // fails while other changes to the table still work.
    db.exec("create trigger OP_OPER_NO_LOCK for OP_OPER before update as begin "
            "if (new.STATUS = 'B') then exception E_NO_LOCK; end");
    std::vector<std::string> errors;
    Manager::getInstance().setErrorDialog(
        [&](const VKException::Info&, const std::string* title, const std::string*) { errors.push_back(title ? *title : ""); });
    hook.Answer([&](ui::Form& f) { attempt(f, "operator1", "tajne"); });
    hook.AnswerResult(ui::mrOk);  // expired, the change follows
    hook.Answer([&](ui::Form& f) { f.Find<ui::Button>("bbCancel")->Click(); });
    hook.AnswerResult(ui::mrYes);  // close without a change
    EXPECT_FALSE(login().isValid());
    // The handler refers to a local vector while the Manager outlives this test, so it must be
    // removed before the function ends. It stands ahead of the ASSERT, which would leave the
    // function at once on failure.
    Manager::getInstance().setErrorDialog({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Błąd podczas próby zablokowania konta użytkownika 'Operator1'");
    // Login dialog, expiry notice, change dialog and closing question. The notice that the account
    // has been locked must not appear when the lock did not happen.
    EXPECT_EQ(hook.Shown().size(), 4u);  // no lock warning
    EXPECT_EQ(db.text("select STATUS from OP_OPER where KOD_OPER=10"), "A");
}

// Parameters that cannot be read, or a required external login whose id is unreadable or
// unknown: the login is refused with a message before the dialog.
TEST_F(LoginFixture, UnreadableSystemParametersRefuseTheLoginWithAMessage) {
    // In turn: XML cut off in the middle, an id that is not a number, and a number that names no
    // known service. The first makes all the parameters unreadable; the other two spoil only the
    // required external login.
    const std::pair<const char*, const char*> cases[] = {
        {"<systemParams><loginWS id=\"0\" required=\"T\"", SystemParams::unreadableMessage()},
        {"<systemParams><loginWS id=\"x\" url=\"u\" required=\"T\"/></systemParams>", SystemParams::externalLoginMessage()},
        {"<systemParams><loginWS id=\"5\" url=\"u\" required=\"T\"/></systemParams>", SystemParams::externalLoginMessage()},
    };
    for (const auto& [params, message] : cases) {
        db.setParams(params);
        std::vector<std::string> errors;
        Manager::getInstance().setErrorDialog([&](const VKException::Info&, const std::string* title,
                                                  const std::string* details) {
            errors.push_back((title ? *title : "") + ": " + (details ? *details : ""));
        });
        EXPECT_FALSE(login().isValid()) << params;  // no dialog is shown at all
        Manager::getInstance().setErrorDialog({});
        ASSERT_EQ(errors.size(), 1u) << params;
        EXPECT_EQ(errors[0], std::string("Odmowa logowania: ") + message);
        // The fixture's hook serves all the rounds, so an empty record also proves that none of
        // the earlier ones showed a window.
        EXPECT_TRUE(hook.Shown().empty());
    }
    // The dialog itself refuses too, when it is shown over such parameters.
    TfmLoginUser dialog;
    // The database still holds the last case, the required login with id 5. The name and password
    // are right, yet the attempt must be refused and the dialog stay open, so Cancel is needed to
    // end it.
    hook.Answer([&](ui::Form& f) {
        attempt(f, "operator1", "tajne");
        EXPECT_EQ(f.ModalResult(), ui::mrNone);
        f.Find<ui::Button>("bbCancel")->Click();
    });
    hook.AnswerResult(ui::mrOk);
    EXPECT_FALSE(dialog.execute(db.connection(), "Gmina", "Velmora", "1.0", "").isValid());
    ASSERT_EQ(hook.Shown().size(), 2u);
    EXPECT_EQ(hook.Shown()[1].text, SystemParams::externalLoginMessage());
}
