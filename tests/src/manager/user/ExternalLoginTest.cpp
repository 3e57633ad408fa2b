// The external login against a small SOAP service on 127.0.0.1.
#include "UserTestSupport.h"

#include <fstream>
#include <sstream>

#include "LocalHttpServer.h"
#include "manager/Manager.h"
#include "core/Process.h"
#include "core/CodePage.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/PasswordDigest.h"
#include "manager/user/AccountChecks.h"
#include "manager/user/LoginExternalMan.h"
#include "manager/user/SystemParams.h"
#include "manager/user/RemoteHelp.h"
#include "ui/Types.h"
#include "utils/HashSHA1.h"

using namespace mng;
using testsupport::LocalHttpServer;
using testsupport::RecordedRequest;
using testsupport::ScriptedReply;

namespace {

// The service's answer to SprawdzLogin: an integer result.
ScriptedReply answer(int value) {
    // The result element carries the bare integer that login() later turns into its own code.
    ScriptedReply r = ScriptedReply::text(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<SprawdzLoginResponse xmlns=\"urn:zazir\"><SprawdzLoginResult>" +
        std::to_string(value) + "</SprawdzLoginResult></SprawdzLoginResponse></soap:Body></soap:Envelope>");
    // SOAP 1.1 envelopes travel as text/xml, and the charset agrees with the encoding declared in
    // the XML above.
    r.headers.push_back({"Content-Type", "text/xml; charset=utf-8"});
    return r;
}

// Works out the expected digest apart from the login code: SHA-1 over the UTF-8 bytes of the text,
// then Base64. A digest over the Windows-1250 bytes would differ as soon as the password has a
// Polish letter.
std::string utf8Digest(const std::string& text) {
    varia::HashSHA1 h(text);
    return varia::HashAlg::digestBase64(h.digest());
}

// Manager started with an error log in a fresh folder and errors recorded, not shown.
struct ManagerScope {
    explicit ManagerScope(const std::string& name) : log((userTestFolder(name) / "errors_log.xml").string()) {
        Manager::getInstance().init(512, 1, log);
        Manager::getInstance().setErrorDialog(
            [this](const VKException::Info&, const std::string* title, const std::string*) {
                // The title may be null; an empty string is kept then, so the number of entries
                // still equals the number of errors.
                shown.push_back(title ? *title : std::string());
            });
    }
    ~ManagerScope() {
        // The handler holds a pointer to this object, so it is taken out before the object goes
        // away, and before the manager is shut down.
        Manager::getInstance().setErrorDialog({});
        Manager::getInstance().done();
    }
    // Returns the raw bytes of the log. Polish texts in it are Windows-1250, so a search for them
    // has to convert the expected text first.
    std::string logText() const {
        std::ifstream in(log, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string log;
    std::vector<std::string> shown;
};

}  // namespace

TEST(ExternalLogin, AnswersMapToTheResultCodes) {
    LocalHttpServer server;
    int reply = 0;
    // The handler reads reply when a request arrives, so the loop can change the answer without a
    // new route.
    server.route("/ws", [&](const RecordedRequest&) { return answer(reply); });
    LoginExternalMan man(LoginExternalMan::kZazir, server.url("/ws"), "urn:zazir", true);
    ASSERT_TRUE(man.isConfigured());
    EXPECT_TRUE(man.isRequired());
    struct Case {
        int service;
        int code;
    };
    // The service and login() number their results differently: the service's 1 is success and
    // becomes 0, its 0 becomes 1, and -1 becomes 2. A value it is not known to send, here 7,
    // becomes 3.
    for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{-1, 2}, Case{7, 3}}) {
        SCOPED_TRACE(c.service);
        reply = c.service;
        EXPECT_EQ(man.login("OPERATOR1", "tajne"), c.code);
    }
    EXPECT_EQ(LoginExternalMan::resultText(3), "Błąd podczas logowania - usługa logowania zwróciła nieznany kod");
    // A code without a text gives an empty string, not an error.
    EXPECT_EQ(LoginExternalMan::resultText(5), "");
    EXPECT_EQ(LoginExternalMan::kindName(0), "za-Zir System (VUZU Lublin)");
}

TEST(ExternalLogin, SendsTheNameAndTheUtf8DigestOfTheTrimmedPassword) {
    LocalHttpServer server;
    server.route("/ws", [&](const RecordedRequest&) { return answer(1); });
    LoginExternalMan man(LoginExternalMan::kZazir, server.url("/ws"), "urn:zazir", false);
    // The blanks around the password are there to be trimmed, and its Polish letters make the
    // choice of encoding visible in the digest. The service is asked although the login is not
    // required: that flag does not hold back a direct login() call.
    ASSERT_EQ(man.login("OPERATOR1", "  żółw1 "), 0);
    const RecordedRequest r = server.lastRequest();
    EXPECT_EQ(r.method, "POST");
    EXPECT_NE(r.body.find("<login>OPERATOR1</login>"), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("<haslo>" + utf8Digest("żółw1") + "</haslo>"), std::string::npos) << r.body;
    // The action is built from the registered namespace, not from the one given to this object,
    // because registration happens once and an earlier object may have done it. The quotes are
    // part of the header value.
    EXPECT_EQ(r.header("SOAPAction"), "\"" + LoginZazir::registeredNameSpace() + "/SprawdzLogin\"");
    EXPECT_EQ(r.body.find("żółw"), std::string::npos);  // the password itself never leaves
}

// Compares with the value read after the first object, so the test also holds when another test in
// the same process registered the interface earlier. No login is made, so nothing has to listen at
// the address.
TEST(ExternalLogin, TheInterfaceIsRegisteredOnceWithTheFirstNamespace) {
    LoginExternalMan first(LoginExternalMan::kZazir, "http://127.0.0.1:1/ws", "urn:zazir", false);
    const std::string ns = LoginZazir::registeredNameSpace();
    EXPECT_FALSE(ns.empty());
    LoginExternalMan second(LoginExternalMan::kZazir, "http://127.0.0.1:1/ws", "urn:inny", false);
    EXPECT_EQ(LoginZazir::registeredNameSpace(), ns);
}

TEST(ExternalLogin, WithoutServiceNothingIsCalled) {
    LoginExternalMan man(LoginExternalMan::kNone, "", "", true);
    EXPECT_FALSE(man.isConfigured());
    // With no service chosen the result is 0, the success code, even though the login is marked as
    // required.
    EXPECT_EQ(man.login("A", "B"), 0);
    // A kind that does not exist is refused with an exception when the logger is created.
    EXPECT_THROW(LoginExternalMan::createLogger(5, "", ""), VKEDefault);
}

TEST(ExternalLogin, AnUnreachableServiceGivesCode4AndAnErrorLogEntry) {
    // Has to exist before the login, so that the failure reaches this log and the recording
    // handler and not a dialog.
    ManagerScope manager("external_unreachable");
    std::string url;
    {
        // The server closes at the end of the block. Its address stays well formed, but nothing
        // listens there any more, so the connection fails.
        LocalHttpServer gone;  // a port that was just free
        url = gone.url("/ws");
    }
    LoginExternalMan man(LoginExternalMan::kZazir, url, "urn:zazir", true);
    // The failure comes back as code 4 and does not leave login() as an exception; the caller
    // learns the details from the log.
    EXPECT_EQ(man.login("OPERATOR1", "tajne-haslo"), 4);
    ASSERT_EQ(manager.shown.size(), 1u);
    EXPECT_EQ(manager.shown[0], "Błąd podczas logowania do systemu obiegu dokumentów");
    const std::string log = manager.logText();
    EXPECT_NE(log.find("<exception"), std::string::npos) << log;
    // The log keeps neither the password nor its digest. The digest matters as well, since it is
    // what the service accepts in place of the password.
    EXPECT_EQ(log.find("tajne-haslo"), std::string::npos);
    EXPECT_EQ(log.find(utf8Digest("tajne-haslo")), std::string::npos);
}

TEST(ExternalLoginDb, SettingsComeFromTheSystemParameters) {
    UserDb db;
    db.setParams("<systemParams><loginWS id=\"0\" url=\"http://127.0.0.1:1/ws\" nameSpace=\"urn:zazir\" "
                 "required=\"T\"/></systemParams>");
    LoginExternalMan on(db.connection());
    EXPECT_TRUE(on.isConfigured());
    EXPECT_TRUE(on.isRequired());
    EXPECT_EQ(on.getKind(), 0);
    // Kind 3 is unknown. As the login is not required, this simply means no external login: the
    // object is not broken, and the kind reads back as 1.
    db.setParams("<systemParams><loginWS id=\"3\" url=\"x\" required=\"N\"/></systemParams>");
    LoginExternalMan off(db.connection());
    EXPECT_FALSE(off.isConfigured());
    EXPECT_FALSE(off.isBroken());
    EXPECT_EQ(off.getKind(), 1);
    // Required, an unknown kind has no service and lets nobody in.
    db.setParams("<systemParams><loginWS id=\"3\" url=\"x\" required=\"T\"/></systemParams>");
    LoginExternalMan broken(db.connection());
    EXPECT_FALSE(broken.isConfigured());
    EXPECT_TRUE(broken.isBroken());
    // Even 0, the code of a successful login, is not admitted when the required service cannot be
    // used.
    EXPECT_FALSE(broken.admits(0));
    EXPECT_EQ(broken.refusal("OPERATOR1", "tajne"), SystemParams::externalLoginMessage());
}

// The login without a dialog applies the external login's rule as the dialog does.
TEST(ExternalLoginDb, TheLoginWithoutDialogAppliesARequiredExternalLogin) {
    // Outlives the block below, so the log can still be read once the database and the server are
    // gone.
    ManagerScope scope("external_without_dialog");
    installUserServices();
    {
        UserDb db;
        // Stored in capitals, while the logins below use "operator1": the name is matched
        // regardless of case. The password is right in all the cases, so a refusal can come from
        // the external login alone.
        db.addUser(10, "OPERATOR1", sha1Base64("tajne"));
        LocalHttpServer server;
        int reply = 0;
        int calls = 0;
        server.route("/ws", [&](const RecordedRequest&) {
            ++calls;
            return answer(reply);
        });
        ConnectionMan& man = *ManagerDB::instance().getConnectionMan();
        const std::string ws = "url=\"" + server.url("/ws") + "\" nameSpace=\"urn:zazir\"";
        // The last column tells a refusal by the service from one made without asking it. With a
        // required, known service its answer decides: 1 lets the operator in, 0 and -1 do not.
        // Without the requirement the service is not called, so its 0 does no harm. An unusable
        // id, "x" or 7, refuses when required, although the service would have said 1, and is
        // ignored when not.
        const struct {
            std::string loginWS;
            int reply;
            bool in;
            int calls;
        } cases[] = {
            {"<loginWS id=\"0\" " + ws + " required=\"T\"/>", 1, true, 1},
            {"<loginWS id=\"0\" " + ws + " required=\"T\"/>", 0, false, 1},
            {"<loginWS id=\"0\" " + ws + " required=\"T\"/>", -1, false, 1},
            {"<loginWS id=\"0\" " + ws + " required=\"N\"/>", 0, true, 0},
            {"<loginWS id=\"x\" " + ws + " required=\"T\"/>", 1, false, 0},
            {"<loginWS id=\"7\" " + ws + " required=\"T\"/>", 1, false, 0},
            {"<loginWS id=\"x\" " + ws + " required=\"N\"/>", 1, true, 0},
        };
        for (const auto& c : cases) {
            db.setParams("<systemParams>" + c.loginWS + "</systemParams>");
            // The answer and the counter are set before login(), because the handler uses both
            // during that call.
            reply = c.reply;
            calls = 0;
            man.setConnectionInfo(man.getConnectionInfo());  // forgets the operator
            EXPECT_EQ(man.login(User("operator1", "tajne")), c.in) << c.loginWS << " " << c.reply;
            EXPECT_EQ(calls, c.calls) << c.loginWS;
        }
    }
    // The installed services are global to ConnectionMan, so they are cleared for the tests that
    // follow.
    ConnectionMan::setUserServices({});
    const std::string log = scope.logText();
    // The four refused cases leave three different texts: one for the unusable settings and two
    // for the service's refusals. They are compared in Windows-1250, the encoding of the log.
    EXPECT_NE(log.find(core::toCp1250(SystemParams::externalLoginMessage())), std::string::npos) << log;
    EXPECT_NE(log.find(core::toCp1250("Niepoprawna nazwa lub hasło")), std::string::npos);
    EXPECT_NE(log.find(core::toCp1250("Konto użytkownika jest zablokowane")), std::string::npos);
}

TEST(RemoteHelp, TheAddressNamesTheOperator) {
    User u;
    u.setName("OPERATOR1");
    // The name is appended with "&", so the endpoint must already contain a "?" with its query.
    EXPECT_EQ(remoteHelpAddress("http://h/ntr.php?k=1", u), "http://h/ntr.php?k=1&user=OPERATOR1");
    u.setDescription("Łukasz Żółć");
    // A description takes the place of the name, and an external name that of the description. In
    // the description the Polish letters are reduced to plain ones, while the external name keeps
    // them as encoded bytes: "Ł" is %A3 and "ś" is %9C.
    EXPECT_EQ(remoteHelpAddress("e?a", u), "e?a&user=Lukasz%20Zolc");
    // Every value percent-encoded, in Windows-1250 as the error report sends it.
    u.setExternalName("Jan Łoś");
    EXPECT_EQ(remoteHelpAddress("e?a", u), "e?a&user=Jan%20%A3o%9C");
    u.setExternalName("a&user=admin#x");
    // Unencoded, the "&" would begin a second parameter and the "#" would cut off the rest of the
    // address.
    EXPECT_EQ(remoteHelpAddress("e?a", u), "e?a&user=a%26user%3Dadmin%23x");
}

TEST(RemoteHelp, WithoutAnEndpointNothingIsAskedAndTheOperatorIsTold) {
    core::RecordingProcessRunner runner;
    core::ProcessRunnerOverride use(runner);
    TestHook hook;
    // Queued before the call, because the message is modal and waits for its answer inside
    // showRemoteHelp().
    hook.AnswerResult(ui::mrOk);
    setRemoteHelpEndpoint("");
    showRemoteHelp();
    EXPECT_TRUE(runner.calls.empty());
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Zdalna pomoc");
    EXPECT_EQ(hook.Shown()[0].text,
              "Błąd podczas próby wywołania zdalnej pomocy.\n\nAdres usługi zdalnej pomocy nie został ustawiony");
}

TEST(RemoteHelp, OpensAWebAddressAnswerAndReportsFailures) {
    LocalHttpServer server;
    // Blanks and the line end around the address must be gone before it is opened. The route holds
    // a reference to this string, so changing it below changes the next answer.
    std::string body = "  https://pomoc.example/sesja/1 \r\n";
    server.route("/ntr.php", [&](const RecordedRequest&) { return ScriptedReply::text(body); });
    setRemoteHelpEndpoint(server.url("/ntr.php?s=512"));
    core::RecordingProcessRunner runner;
    core::ProcessRunnerOverride use(runner);
    TestHook hook;
    showRemoteHelp();
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].kind, "open");
    EXPECT_EQ(runner.calls[0].program, "https://pomoc.example/sesja/1");
    EXPECT_TRUE(server.lastRequest().hasQueryKey("user"));
    body = "   ";
    showRemoteHelp();
    EXPECT_EQ(runner.calls.size(), 1u);  // nothing to open, nothing shown
    server.reply("/ntr.php", ScriptedReply::text("blad", 500));
    // Queued just for this call, as the two before it show no message.
    hook.AnswerResult(ui::mrOk);
    showRemoteHelp();
    EXPECT_EQ(runner.calls.size(), 1u);
    ASSERT_EQ(hook.Shown().size(), 1u);
    EXPECT_EQ(hook.Shown()[0].caption, "Zdalna pomoc");
    // rfind() with position 0 tests the beginning alone; the details after the blank line are left
    // open.
    EXPECT_EQ(hook.Shown()[0].text.rfind("Błąd podczas próby wywołania zdalnej pomocy.\n\n", 0), 0u);
    // The endpoint is global and this server is about to close, so later tests must not find its
    // address.
    setRemoteHelpEndpoint("");
}
