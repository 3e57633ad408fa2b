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
#include "ui/Label.h"
#include "ui/Panel.h"

namespace mng {

namespace {
int g_wrongPasswords = 0;

ui::Label* label(TPasswordChg* form, const char* name, const char* text, int top) {
    auto* l = new ui::Label(form, form->paMain);
    l->SetName(name);
    l->SetCaption(text);
    l->SetBounds(16, top + 4, 140, 16);
    return l;
}

ui::Edit* edit(TPasswordChg* form, const char* name, int top, bool password) {
    auto* e = new ui::Edit(form, form->paMain);
    e->SetName(name);
    e->SetBounds(160, top, 200, 22);
    if (password) e->SetPasswordChar(U'*');
    return e;
}
}  // namespace

int TPasswordChg::wrongPasswordCount() { return g_wrongPasswords; }
void TPasswordChg::resetWrongPasswordCount() { g_wrongPasswords = 0; }

TPasswordChg::TPasswordChg(ui::Component* owner) : TfmBaseDlg(owner) {
    SetName("PasswordChg");
    SetCaption("Zmiana hasła zalogowanego użytkownika");
    SetClientSize(380, kHeaderHeight + kBottomHeight + 140);

    laOwnerName = new ui::Label(this, paImage);
    laOwnerName->SetName("laOwnerName");
    laOwnerName->SetTransparent(true);
    laOwnerName->SetAlignment(ui::Alignment::Center);
    laOwnerName->SetBounds(0, kHeaderHeight - 24, 380, 18);

    const int top = kHeaderHeight + 12;
    Label1 = label(this, "Label1", "Zalogowany użytkownik", top);
    Label2 = label(this, "Label2", "Dotychczasowe hasło", top + 30);
    Label3 = label(this, "Label3", "Nowe hasło", top + 60);
    Label4 = label(this, "Label4", "Potwierdzenie hasła", top + 90);
    edUser = edit(this, "edUser", top, false);
    edUser->SetReadOnly(true);
    edUser->SetColor(ui::clInfoBk);
    edUser->SetTabStop(false);
    edPassword = edit(this, "edPassword", top + 30, true);
    edNewPsw = edit(this, "edNewPsw", top + 60, true);
    edRetypePsw = edit(this, "edRetypePsw", top + 90, true);

    bbChange = new ui::Button(this, paBottom);
    bbChange->SetName("bbChange");
    bbChange->SetCaption("Gotowe");
    bbChange->SetBounds(196, 6, 84, 26);
    bbChange->SetTabOrder(0);
    bbChange->OnClick = [this](ui::Component* s) { bbChangeClick(s); };

    bbCancel = new ui::Button(this, paBottom);
    bbCancel->SetName("bbCancel");
    bbCancel->SetCaption("Anuluj");
    bbCancel->Cancel = true;
    bbCancel->ModalResult = ui::mrCancel;
    bbCancel->SetBounds(288, 6, 84, 26);

    OnShow = [this](ui::Component* s) { FormShow(s); };
    OnCloseQuery = [this](ui::Component* s, bool& canClose) { FormCloseQuery(s, canClose); };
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
    if (user_) edUser->SetCaption(user_->getName());
    edPassword->SetFocus();
}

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
    if (!SystemParams(*connection_).checkPassword(fresh, true)) {
        edNewPsw->SetFocus();
        return false;
    }
    return true;
}

void TPasswordChg::bbChangeClick(ui::Component*) {
    if (!validate()) return;
    try {
        UserSaver(*connection_).changePassword(user_->getID(), core::Trim(edNewPsw->Caption()));
        *user_ = UserLoader(*connection_).readUser(user_->getID());
        ManagerDB& db = ManagerDB::instance();
        if (db.getConnectionMan() && db.getConnection() == connection_ && db.getUser().getID() == user_->getID())
            db.refreshUser();
        showInfo("Hasło operatora zostało zmienione", Caption());
        SetModalResult(ui::mrOk);
    } catch (...) {
        Manager::getInstance().handleException(true);
    }
}

void TPasswordChg::FormCloseQuery(ui::Component*, bool& canClose) {
    canClose = true;
    if (!expiryMode_ || ModalResult() == ui::mrOk || !user_ || !connection_) return;
    const SystemParams params(*connection_);
    if (isPasswordExpired(*user_, params.getPasswordValidity()) && params.blockAccWhenPasswNotChanged()) {
        const int answer = showWarning("Hasło użytkownika nie zostało zmienione!\nPonieważ upłynął okres ważności "
                                       "hasła, więc po zamknięciu tego okna konto użytkownika zostanie "
                                       "zablokowane.\nCzy na pewno zamknąć okno dialogowe?",
                                       "Uwaga", 4 | 0x100);
        canClose = answer == ui::mrYes;
    }
}

}  // namespace mng
