#pragma once
// The change-password dialog: the current password once and the new one twice, checked
// against each other and against the password policy of the system parameters.
#include <string>

#include "manager/db/User.h"
#include "manager/formatki/TfmBaseDlg.h"

namespace ui {
class Button;
class Edit;
class Label;
}  // namespace ui

namespace mng {

class ConnectionDB;

class TPasswordChg : public TfmBaseDlg {
public:
    explicit TPasswordChg(ui::Component* owner = nullptr);

    // Expiry mode: the dialog was opened for an expired password.
    void setExpiryMode(bool on) { expiryMode_ = on; }
    bool expiryMode() const { return expiryMode_; }
    // True when the password was changed; the operator is then re-read in place.
    bool execute(User& user, ConnectionDB& connection, const std::string& owner, const std::string& systemName,
                 const std::string& version);
    void setHeader(const std::string& owner, const std::string& systemName, const std::string& version);
    bool validate();

    // Wrong current passwords typed in this program run (in any showing); the fourth bars
    // the dialog until the program is restarted.
    static int wrongPasswordCount();
    // For tests: start the run's count again.
    static void resetWrongPasswordCount();

    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::Label* laOwnerName;
    ui::Edit* edUser;
    ui::Edit* edPassword;
    ui::Edit* edNewPsw;
    ui::Edit* edRetypePsw;
    ui::Button* bbChange;
    ui::Button* bbCancel;

private:
    void FormShow(ui::Component* sender);
    void bbChangeClick(ui::Component* sender);
    void FormCloseQuery(ui::Component* sender, bool& canClose);

    ConnectionDB* connection_ = nullptr;
    User* user_ = nullptr;
    bool expiryMode_ = false;
};

}  // namespace mng
