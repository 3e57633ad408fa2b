#pragma once
// The operator parameters all systems of one database share: password policy, account
// locking and the external login service. Read from VK_PARAMS (system 1, set 101, column
// XML) at construction. A bad attribute takes its own default; a row that exists but cannot
// be read at all makes the object unreadable, and the logins refuse the operator, as they do
// for a required external login whose id is unreadable or unknown. Both are written to the
// error log.
#include <string>

namespace mng {

class ConnectionDB;
class TransactionDB;

class SystemParams {
public:
    class LoginWS {
    public:
        int getId() const { return id_; }
        const std::string& getUrl() const { return url_; }
        const std::string& getNameSpace() const { return nameSpace_; }
        bool isRequired() const { return required_; }
        // Required, but the id could not be read or names no known kind of service.
        bool isBroken() const;
        void reset() { *this = LoginWS(); }

    private:
        friend class SystemParams;
        int id_ = -1;
        std::string url_;
        std::string nameSpace_;
        bool required_ = false;
        bool idRead_ = true;
    };

    SystemParams() = default;
    explicit SystemParams(ConnectionDB& connection) { load(connection); }

    // Never raises: a failure leaves the object unreadable and is logged.
    void load(ConnectionDB& connection);
    // False when there is no row or its text is empty (defaults hold). Raises VKEDefault
    // for XML that cannot be read at all, and what the query raises.
    bool read(TransactionDB& transaction);
    void reset() { *this = SystemParams(); }
    // Reads each attribute on its own: a value that is not an integer leaves that field at
    // its default and the others are still taken. False for XML that does not parse or a
    // root of another name (nothing taken), and for any bad attribute; the reasons go to
    // error() when one is given.
    bool parseXML(const std::string& text, std::string* error = nullptr);
    // False when the row exists but could not be read; the logins then refuse.
    bool isReadable() const { return readable_; }
    // The message that tells the operator why a login was refused for that.
    static const char* unreadableMessage();
    // Why every login is refused under these parameters: the row unreadable, or a required
    // external login that is broken (see LoginWS). Empty when the logins may go on.
    std::string loginRefusal() const;
    static const char* externalLoginMessage();

    int getPasswordValidity() const { return passwordValidity_; }
    int getPasswordMinLength() const { return passwordMinLength_; }
    void setPasswordMinLength(int length);
    bool passwordCheckChars() const { return passwordCheckChars_; }
    bool passwordSpecialChars() const { return passwordSpecialChars_; }
    void setPasswordCheckChars(bool on) { passwordCheckChars_ = on; }
    void setPasswordSpecialChars(bool on) { passwordSpecialChars_ = on; }
    bool blockUserAccount() const { return blockUserAccount_; }
    bool blockAccWhenPasswNotChanged() const { return blockAccWhenPasswNotChanged_; }
    LoginWS getLoginWS() const { return loginWS_; }

    // 0 passes; 1 empty, 2 too short, 3 letters only, 4 no upper case, lower case and special
    // character together.
    int validatePassword(const std::string& password) const;
    // validatePassword == 0; otherwise, when asked, the policy's warning is shown.
    bool checkPassword(const std::string& password, bool showMessage) const;
    // The warning text of a code; empty for 0.
    std::string messageOf(int code) const;

private:
    int passwordValidity_ = -1;
    int passwordMinLength_ = 0;
    bool passwordCheckChars_ = false;
    bool passwordSpecialChars_ = false;
    bool blockUserAccount_ = false;
    bool blockAccWhenPasswNotChanged_ = false;
    LoginWS loginWS_;
    bool readable_ = true;
};

}  // namespace mng
