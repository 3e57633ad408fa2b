#pragma once
// The operator parameters all systems of one database share: password policy, account
// locking and the external login service. Read from VK_PARAMS (system 1, set 101, column
// XML) at construction; a failed read keeps the defaults and is written to the error log.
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
        void reset() { *this = LoginWS(); }

    private:
        friend class SystemParams;
        int id_ = -1;
        std::string url_;
        std::string nameSpace_;
        bool required_ = false;
    };

    SystemParams() = default;
    explicit SystemParams(ConnectionDB& connection) { load(connection); }

    void load(ConnectionDB& connection);
    // False when there is no row or its XML cannot be taken; raises what the query raises.
    bool read(TransactionDB& transaction);
    void reset() { *this = SystemParams(); }
    // False for XML that does not parse, a root of another name or a value that is not an
    // integer (fields before it keep what was read, later ones their defaults). The reason
    // goes to error() when one is given.
    bool parseXML(const std::string& text, std::string* error = nullptr);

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
};

}  // namespace mng
