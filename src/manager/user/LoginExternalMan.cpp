/*
 * Turns the configured external login settings into a service client and a verdict on an operator.
 * Each constructor ends in setUp(), which fixes the kind, the required and broken flags and the
 * owned client. refusal() then goes through login() to the client's check(), and admits() weighs
 * the resulting code. Faults of the call become code 4 in login(), so callers handle codes and not
 * exceptions. The za-Zir client hashes the password before it is sent and shares one namespace
 * registration across the process.
 */
#include "manager/user/LoginExternalMan.h"

#include <optional>

#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "manager/formatki/CursorMan.h"
#include "manager/user/SystemParams.h"
#include "net/SoapClient.h"
#include "ui/Screen.h"
#include "utils/HashSHA1.h"

namespace mng {

namespace {
// The interface is registered with the SOAP layer once per process.
std::optional<std::string>& registration() {
    // Unset differs from empty here: once a first client has registered an empty namespace, a
    // later one no longer replaces it.
    static std::optional<std::string> nameSpace;
    return nameSpace;
}
}  // namespace

LoginExternalMan::LoginExternalMan(ConnectionDB& connection) : LoginExternalMan(SystemParams(connection)) {}

LoginExternalMan::LoginExternalMan(const SystemParams& params) {
    const SystemParams::LoginWS ws = params.getLoginWS();
    setUp(ws.getId(), ws.getUrl(), ws.getNameSpace(), ws.isRequired(), ws.isBroken());
}

LoginExternalMan::LoginExternalMan(int kind, const std::string& url, const std::string& nameSpace, bool required) {
    // Kind 5 with required set is broken and refuses everybody; kind 5 without it simply ends up
    // as kNone in setUp().
    setUp(kind, url, nameSpace, required, required && kind != kZazir && kind != kNone);
}

LoginExternalMan::~LoginExternalMan() = default;

void LoginExternalMan::setUp(int id, const std::string& url, const std::string& nameSpace, bool required,
                             bool broken) {
    // An unknown or broken id becomes kNone before createLogger() sees it, so the constructors
    // never reach the VKEDefault raised there for other kinds.
    kind_ = id == kZazir && !broken ? kZazir : kNone;
    required_ = required;
    broken_ = broken;
    client_.reset(createLogger(kind_, url, nameSpace));
}

std::string LoginExternalMan::refusal(const std::string& name, const std::string& password) {
    // The broken test must come first: a broken login has no client, and the next line would
    // otherwise admit the operator.
    if (broken_) return SystemParams::externalLoginMessage();
    if (!client_ || !required_) return {};
    const int code = login(name, password);
    if (admits(code)) return {};
    return "Logowanie do systemu '" + kindName(kind_) + "': " + resultText(code);
}

LoginExternalMan::LoginBase* LoginExternalMan::createLogger(int kind, const std::string& url,
                                                           const std::string& nameSpace) {
    if (kind == kZazir) return new LoginZazir(url, nameSpace);
    if (kind == kNone) return nullptr;
    throw VKEDefault("Błąd podczas tworzenia usługi logowania", "Nieznany rodzaj zewnętrznego systemu",
                     "source\\logExt\\vk_login_external_man", "LoginExternalMan::createLogger", 144);
}

int LoginExternalMan::login(const std::string& name, const std::string& password) {
    if (!client_) return 0;
    try {
        CursorMan cursor(ui::crHourGlass);
        return client_->check(name, password);
    } catch (...) {
        Manager::getInstance().handleExceptionMsg("Błąd podczas logowania do systemu obiegu dokumentów");
        // Code 4 refuses the operator only where the login is required, because admits() ignores
        // the code otherwise.
        return 4;
    }
}

std::string LoginExternalMan::kindName(int kind) { return kind == kZazir ? "za-Zir System (VUZU Lublin)" : ""; }

std::string LoginExternalMan::resultText(int code) {
    switch (code) {
    case 0: return "Logowanie zakończone pomyślnie";
    case 1: return "Niepoprawna nazwa lub hasło";
    case 2: return "Konto użytkownika jest zablokowane";
    case 3: return "Błąd podczas logowania - usługa logowania zwróciła nieznany kod";
    case 4: return "Błąd podczas wykonywania usługi logowania";
    default: return {};
    }
}

LoginZazir::LoginZazir(std::string url, const std::string& nameSpace) : url_(std::move(url)) {
    if (!registration()) registration() = nameSpace;
}

std::string LoginZazir::registeredNameSpace() { return registration().value_or(std::string()); }

int LoginZazir::check(const std::string& name, const std::string& password) {
    // Texts are UTF-8 inside the program already: the service wants exactly those bytes.
    varia::HashSHA1 hash(core::Trim(password));
    // The service compares digests, so the trimming and the encoding here are part of its
    // contract; changing either makes correct passwords fail.
    const std::string digest = varia::HashAlg::digestBase64(hash.digest());
    net::SoapClient client(url_, registeredNameSpace());
    const int answer = client.callInt("SprawdzLogin", {{"login", name}, {"haslo", digest}});
    switch (answer) {
    case 1: return 0;
    case 0: return 1;
    case -1: return 2;
    default: return 3;
    }
}

}  // namespace mng
