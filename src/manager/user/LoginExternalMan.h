#pragma once
// The external login: an operator who passed the system's own login is also checked by the
// document-flow system's SOAP login service, when the system parameters configure one.
#include <memory>
#include <string>

namespace mng {

class ConnectionDB;
class SystemParams;

class LoginExternalMan {
public:
    // The client of one kind of external login service.
    class LoginBase {
    public:
        virtual ~LoginBase() = default;
        // Result code 0..3 (see resultText); faults of the call are raised.
        virtual int check(const std::string& name, const std::string& password) = 0;
        virtual LoginBase* clone() const = 0;
    };

    static constexpr int kZazir = 0;
    static constexpr int kNone = 1;

    // Reads the system parameters through the connection.
    explicit LoginExternalMan(ConnectionDB& connection);
    explicit LoginExternalMan(const SystemParams& params);
    // Without the database: the settings as given (kind 0 or 1; another kind, when required,
    // makes it broken).
    LoginExternalMan(int kind, const std::string& url, const std::string& nameSpace, bool required);
    ~LoginExternalMan();
    LoginExternalMan(const LoginExternalMan&) = delete;
    LoginExternalMan& operator=(const LoginExternalMan&) = delete;

    bool hasLogger() const { return client_ != nullptr; }
    bool isConfigured() const { return hasLogger(); }
    bool isRequired() const { return required_; }
    int getKind() const { return kind_; }
    // Required, but its id was unreadable or unknown: no service, and every login is refused.
    bool isBroken() const { return broken_; }
    // The rule of both logins once the system's own login passed: the service's answer
    // (login()) lets the operator in when it is 0 or the login is not required; a broken
    // login lets nobody in.
    bool admits(int code) const { return !broken_ && (code == 0 || !required_); }
    // The login without a dialog: asks a required service (a service that is not required
    // has nobody to tell its answer to) and gives empty when admitted, otherwise the reason.
    std::string refusal(const std::string& name, const std::string& password);

    // 0 without a client; otherwise the client's answer under the hourglass cursor. A fault
    // is logged and shown ("Błąd podczas logowania do systemu obiegu dokumentów") and gives 4.
    int login(const std::string& name, const std::string& password);

    // Kind 0 gives the za-Zir client, kind 1 none, other kinds raise VKEDefault.
    static LoginBase* createLogger(int kind, const std::string& url, const std::string& nameSpace);
    static std::string kindName(int kind);
    static std::string resultText(int code);

private:
    void setUp(int id, const std::string& url, const std::string& nameSpace, bool required, bool broken);
    int kind_ = kNone;
    std::unique_ptr<LoginBase> client_;
    bool required_ = false;
    bool broken_ = false;
};

// The login service of za-Zir System: operation SprawdzLogin of the interface LoginZaZir,
// document style, SOAP action "<namespace>/SprawdzLogin".
class LoginZazir : public LoginExternalMan::LoginBase {
public:
    // The first client of the process registers the interface under its namespace; later
    // clients use that registration.
    LoginZazir(std::string url, const std::string& nameSpace);
    // Answers 1 → 0, 0 → 1, -1 → 2, anything else → 3. The password goes as Base64 of the
    // SHA-1 of the trimmed password's UTF-8 bytes.
    int check(const std::string& name, const std::string& password) override;
    LoginBase* clone() const override { return new LoginZazir(*this); }
    const std::string& getUrl() const { return url_; }
    // The namespace the interface is registered under (empty before the first client).
    static std::string registeredNameSpace();

private:
    std::string url_;
};

}  // namespace mng
