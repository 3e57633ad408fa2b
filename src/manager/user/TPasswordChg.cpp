/*
 * Runs the dialog in which an operator replaces a password. execute() lends the user and the
 * connection to the handlers for the time of the modal loop; bbChangeClick() validates the three
 * entries, saves the new password, reloads the user and closes with mrOk. Wrong current passwords
 * are counted for the whole process, and a count that is too high keeps the dialog from opening
 * again. In expiry mode FormCloseQuery() asks for confirmation before the operator leaves with the
 * password unchanged.
 */
#include "manager/user/TPasswordChg.h"

#include "core/Text.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/user/SystemParams.h"
#include "manager/user/UserLoader.h"
#include "manager/user/UserRules.h"
#include "manager/user/UserSaver.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(TPasswordChg);

namespace mng {

namespace {
// Shared by all instances of the dialog, so closing and reopening it gives no fresh attempts.
// validate() only raises it; resetWrongPasswordCount() is the way back to 0.
int g_wrongPasswords = 0;

}  // namespace

int TPasswordChg::wrongPasswordCount() { return g_wrongPasswords; }
void TPasswordChg::resetWrongPasswordCount() { g_wrongPasswords = 0; }

TPasswordChg::TPasswordChg(ui::Component* owner) : TfmBaseDlg(owner) {
    // Ties members and handlers to the form by name, so each string has to match the form
    // definition. This must happen before LoadForm(), which receives the binder.
    ui::FormBinder b;
    b.member(Label1, "Label1")
        .member(Label2, "Label2")
        .member(Label3, "Label3")
        .member(Label4, "Label4")
        .member(laOwnerName, "laOwnerName")
        .member(edUser, "edUser")
        .member(edPassword, "edPassword")
        .member(edNewPsw, "edNewPsw")
        .member(edRetypePsw, "edRetypePsw")
        .member(bbChange, "bbChange")
        .member(bbCancel, "bbCancel")
        .handler("FormShow", this, &TPasswordChg::FormShow)
        .handler("bbChangeClick", this, &TPasswordChg::bbChangeClick)
        .handler("FormCloseQuery", this, &TPasswordChg::FormCloseQuery);
    ui::LoadForm(*this, velmora_forms::TPasswordChg, b);
}

void TPasswordChg::setHeader(const std::string& owner, const std::string& systemName, const std::string& version) {
    laOwnerName->SetCaption(owner);
    TfmBaseDlg::setHeader(systemName, version);
}

bool TPasswordChg::execute(User& user, ConnectionDB& connection, const std::string& owner,
                           const std::string& systemName, const std::string& version) {
    if (g_wrongPasswords > 3) {
        showError("Okno dialogowe do zmiany hasła nie zostanie wyświetlone, ponieważ\n"
                  "użytkownik trzykrotnie podał błędne hasło",
                  Caption());
        return false;
    }
    setHeader(owner, systemName, version);
    // Both pointers are borrowed and valid only while ShowModal() runs. The handlers use them, so
    // they are set before it and cleared on success and failure alike.
    connection_ = &connection;
    user_ = &user;
    bool changed = false;
    try {
        changed = ShowModal() == ui::mrOk;
    } catch (...) {
        Manager::getInstance().handleException(true);
        changed = false;
    }
    connection_ = nullptr;
    user_ = nullptr;
    return changed;
}

void TPasswordChg::FormShow(ui::Component*) {
    // The name is shown only for information; the user checked and changed is the one given to
    // execute().
    if (user_) edUser->SetCaption(user_->getName());
    edPassword->SetFocus();
}

// Checks run from the current password to the policy, and the first failure shows its message and
// stops. The current password comes first, so nothing is said about the new one until the operator
// has proved to know the old one.
bool TPasswordChg::validate() {
    const std::string current = core::Trim(edPassword->Caption());
    const std::string fresh = core::Trim(edNewPsw->Caption());
    const std::string retyped = core::Trim(edRetypePsw->Caption());
    if (!checkPassword(*user_, current)) {
        ++g_wrongPasswords;
        if (g_wrongPasswords <= 3) {
            showWarning("Niepoprawne hasło użytkownika", Caption());
            edPassword->SetFocus();
        } else {
            showError("Trzykrotny błąd przy próbie podania dotychczasowego\nhasła użytkownika.\n"
                      "Okno dialogowe zostanie zamknięte.",
                      Caption());
            // Setting the result ends the modal loop, and execute() then returns false because the
            // result is not mrOk.
            SetModalResult(ui::mrCancel);
        }
        return false;
    }
    if (fresh != retyped) {
        showWarning("Nowe hasło i jego potwierdzenie nie są takie same", Caption());
        edNewPsw->SetFocus();
        return false;
    }
    if (fresh == current) {
        showWarning("Nowe hasło ma taką samą wartość, jak dotychczasowe", Caption());
        edNewPsw->SetFocus();
        return false;
    }
    // The policy is read from the database at each attempt, so a change by the administrator
    // applies while the dialog is open. With true, checkPassword() shows the reason itself.
    if (!SystemParams(*connection_).checkPassword(fresh, true)) {
        edNewPsw->SetFocus();
        return false;
    }
    return true;
}

void TPasswordChg::bbChangeClick(ui::Component*) {
    if (!validate()) return;
    try {
        // Trimmed exactly as in validate(), so the stored password is the one that was checked.
        UserSaver(*connection_).changePassword(user_->getID(), core::Trim(edNewPsw->Caption()));
        *user_ = UserLoader(*connection_).readUser(user_->getID());
        // The manager holds its own copy of the logged-in user. It is refreshed only if this
        // dialog changed that same user on that same connection; another operator's change leaves
        // it alone.
        ManagerDB& db = ManagerDB::instance();
        if (db.getConnectionMan() && db.getConnection() == connection_ && db.getUser().getID() == user_->getID())
            db.refreshUser();
        showInfo("Hasło operatora zostało zmienione", Caption());
        // Reached only if saving and reloading succeeded. After an exception the result stays
        // unset, so the dialog remains open for another try.
        SetModalResult(ui::mrOk);
    } catch (...) {
        Manager::getInstance().handleException(true);
    }
}

void TPasswordChg::FormCloseQuery(ui::Component*, bool& canClose) {
    canClose = true;
    // A finished change closes without a question, as does a dialog opened outside expiry mode.
    if (!expiryMode_ || ModalResult() == ui::mrOk || !user_ || !connection_) return;
    const SystemParams params(*connection_);
    // If the parameters cannot be read, the lock flag has its default of false, so the dialog
    // closes without the warning.
    if (isPasswordExpired(*user_, params.getPasswordValidity()) && params.blockAccWhenPasswNotChanged()) {
        const int answer = showWarning("Hasło użytkownika nie zostało zmienione!\nPonieważ upłynął okres ważności "
                                       "hasła, więc po zamknięciu tego okna konto użytkownika zostanie "
                                       "zablokowane.\nCzy na pewno zamknąć okno dialogowe?",
                                       "Uwaga", 4 | 0x100);
        // Only an explicit yes lets the window close. The handler itself locks nothing; it just
        // warns of the lock and reports the choice.
        canClose = answer == ui::mrYes;
    }
}

}  // namespace mng
