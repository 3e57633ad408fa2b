#pragma once
// The login dialog: the operator picks or types his login name and types his password.
// Locked or suspended accounts are refused, the fourth failed check closes the dialog (and
// can lock the account), and a configured external login service is asked as well.
#include <memory>
#include <string>

#include "manager/db/User.h"
#include "manager/formatki/TfmBaseDlg.h"
#include "manager/user/Users.h"

namespace ui {
class Button;
class ComboBox;
class Edit;
class Label;
}  // namespace ui

namespace mng {

class ConnectionDB;
class LoginExternalMan;
class UserLoader;

class TfmLoginUser : public TfmBaseDlg {
public:
    explicit TfmLoginUser(ui::Component* owner = nullptr);
    ~TfmLoginUser() override;

    // The operator who logged in (with rights), or the empty one when the dialog was
    // cancelled or closed after the fourth failure.
    User execute(ConnectionDB& connection, const std::string& owner, const std::string& systemName,
                 const std::string& version, const std::string& defaultName);

    void prepare(ConnectionDB& connection, const std::string& owner, const std::string& systemName,
                 const std::string& version, const std::string& defaultName);
    bool isListedUser() const;
    int failureCount() const { return failures_; }
    const User& getUser() const { return user_; }

    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* laOwnerName;
    ui::ComboBox* cbOperator;
    ui::Edit* edPassw;
    ui::Button* bbCancel;
    ui::Button* bbLogin;
    ui::Label* stLoginWS;

private:
    void FormShow(ui::Component* sender);
    void bbLoginClick(ui::Component* sender);
    void bbCancelClick(ui::Component* sender);
    void createServices();
    void releaseServices();
    void lockAccount();
    void logFailedLogins();
    bool loginExternal();

    ConnectionDB* connection_ = nullptr;
    Users users_;
    int failures_ = 0;
    User user_;
    std::unique_ptr<UserLoader> loader_;
    std::unique_ptr<LoginExternalMan> external_;
};

}  // namespace mng
