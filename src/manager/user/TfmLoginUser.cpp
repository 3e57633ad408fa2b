/*
 * Runs the login dialog, from filling the operator list to returning the accepted operator.
 * execute calls prepare, which stores the connection, builds both services on it and resets the
 * result and the failure count, and then shows the form; the button handlers rely on that state. A
 * login click puts the operator found in user_, checks the status and then asks the external
 * service if one is configured. Unrecognised logins are counted in failures_; the fourth can lock
 * the account, writes a log row and cancels the dialog.
 */
#include "manager/user/TfmLoginUser.h"

#include "core/DateTime.h"
#include "core/Text.h"
#include "core/Variant.h"
#include "data/Params.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/TMessageDlg.h"
#include "manager/user/LoginExternalMan.h"
#include "manager/user/SystemParams.h"
#include "manager/user/UserLoader.h"
#include "manager/user/UserRules.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TfmLoginUser);

namespace mng {

namespace {
const char* const kLoginCaption = "Logowanie do systemu";
}

TfmLoginUser::TfmLoginUser(ui::Component* owner) : TfmBaseDlg(owner) {
    // The widget pointers have no initial value, so the binder is filled before LoadForm takes it.
    // The strings are the names used in the form and must be renamed together with it.
    ui::FormBinder b;
    b.member(Label1, "Label1")
        .member(Label2, "Label2")
        .member(laOwnerName, "laOwnerName")
        .member(cbOperator, "cbOperator")
        .member(edPassw, "edPassw")
        .member(bbCancel, "bbCancel")
        .member(bbLogin, "bbLogin")
        .member(stLoginWS, "stLoginWS")
        .handler("FormShow", this, &TfmLoginUser::FormShow)
        .handler("bbLoginClick", this, &TfmLoginUser::bbLoginClick)
        .handler("bbCancelClick", this, &TfmLoginUser::bbCancelClick);
    ui::LoadForm(*this, velmora_forms::TfmLoginUser, b);
}

TfmLoginUser::~TfmLoginUser() { releaseServices(); }

void TfmLoginUser::createServices() {
    // A repeated prepare may bring another connection, so the services bound to the old one go
    // first.
    releaseServices();
    loader_ = std::make_unique<UserLoader>(*connection_);
    external_ = std::make_unique<LoginExternalMan>(*connection_);
}

void TfmLoginUser::releaseServices() {
    external_.reset();
    loader_.reset();
}

User TfmLoginUser::execute(ConnectionDB& connection, const std::string& owner, const std::string& systemName,
                           const std::string& version, const std::string& defaultName) {
    prepare(connection, owner, systemName, version, defaultName);
    if (ShowModal() == ui::mrCancel) user_.clear();
    return user_;
}

void TfmLoginUser::prepare(ConnectionDB& connection, const std::string& owner, const std::string& systemName,
                           const std::string& version, const std::string& defaultName) {
    connection_ = &connection;
    createServices();
    setHeader(systemName, version);
    laOwnerName->SetCaption(owner);
    if (external_->isConfigured()) {
        stLoginWS->SetCaption("Trwa logowanie do systemu: " + LoginExternalMan::kindName(external_->getKind()));
        SetCaption(std::string(kLoginCaption) + " (OD)");
    } else {
        stLoginWS->SetCaption("");
        SetCaption(kLoginCaption);
    }
    // Read without rights, which loginUser supplies for the operator who logs in. Combo items are
    // added in the same order, so an item index is also an index into users_.
    users_ = loader_->readUsers(true, false);
    cbOperator->ClearItems();
    for (const User& u : users_) cbOperator->AddItem(core::AnsiUpperCase(u.getName()));
    if (users_.empty()) {
        cbOperator->SetCaption(core::AnsiUpperCase(defaultName));
    } else {
        // An empty or unknown default name falls back to the first operator: with ADAM, EWA and
        // JAN listed, "jan" selects 2 and "ola" selects 0.
        int index = 0;
        if (!defaultName.empty()) {
            auto it = users_.findByName(defaultName);
            if (it != users_.end()) index = static_cast<int>(it - users_.begin());
        }
        cbOperator->SetItemIndex(index);
        cbOperator->SetCaption(core::AnsiUpperCase(users_[static_cast<std::size_t>(index)].getName()));
    }
    user_.clear();
    failures_ = 0;
}

// The index alone is not enough, since another name can be typed over the picked one: index 2 for
// JAN with OLA in the box is not a listed user.
bool TfmLoginUser::isListedUser() const {
    const int i = cbOperator->ItemIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= users_.size()) return false;
    return core::AnsiSameText(cbOperator->Caption(), users_[static_cast<std::size_t>(i)].getName());
}

void TfmLoginUser::FormShow(ui::Component*) { edPassw->SetFocus(); }

void TfmLoginUser::bbCancelClick(ui::Component*) { user_.clear(); }

void TfmLoginUser::bbLoginClick(ui::Component*) {
    user_ = loader_->loginUser(cbOperator->Caption(), edPassw->Caption());
    if (user_.isValid()) {
        // A recognised operator who is not active gets the status text and adds nothing to
        // failures_; neither does a refusal by the external service.
        if (user_.isActive()) {
            if (loginExternal()) SetModalResult(ui::mrOk);
        } else {
            showWarning(statusText(user_.getStatus()), Caption());
        }
        return;
    }
    ++failures_;
    // Failures 1 to 3 warn and let the operator retype; number 4 falls through to the lock, the
    // log and the cancel.
    if (failures_ <= 3) {
        showWarning("Niepoprawna nazwa użytkownika lub niepoprawne hasło", Caption());
        edPassw->SetFocus();
        edPassw->SelectAll();
        return;
    }
    if (SystemParams(*connection_).blockUserAccount()) lockAccount();
    logFailedLogins();
    SetModalResult(ui::mrCancel);
}

// A listed operator is locked by id, any other by the name in the box. Errors are swallowed so
// that the log row and the closing of the dialog still follow.
void TfmLoginUser::lockAccount() {
    try {
        auto q = connection_->newQuery();
        if (isListedUser()) {
            const User& listed = users_[static_cast<std::size_t>(cbOperator->ItemIndex())];
            q->setSQL("update OP_OPER set status='B' where kod_oper=" + std::to_string(listed.getID()));
        } else {
            q->setSQL("update OP_OPER set status='B' where nazwa=:NAZWA");
            q->paramByName("NAZWA").SetValue(core::Variant(cbOperator->Caption()));
        }
        q->execute();
    } catch (...) {
    }
}

void TfmLoginUser::logFailedLogins() {
    try {
        const std::string text = "Operator '" + cbOperator->Caption() + "' trzykrotnie podał niepoprawne hasło";
        auto q = connection_->newQuery();
        q->setSQL("insert into LZ_LOG(data,kod_operatora,id_systemu,kod_operacji,opis) "
                  "values(:DATA,:KOD_OPERATORA,1,1,:OPIS)");
        q->paramByName("DATA").SetValue(core::Variant::fromDateTime(core::Now()));
        q->paramByName("OPIS").SetValue(core::Variant(text));
        // A name outside the list has no id to store, so an empty Variant goes in; OPIS still
        // carries the name.
        if (isListedUser())
            q->paramByName("KOD_OPERATORA")
                .SetValue(core::Variant(users_[static_cast<std::size_t>(cbOperator->ItemIndex())].getID()));
        else
            q->paramByName("KOD_OPERATORA").SetValue(core::Variant());
        q->execute();
    } catch (...) {
    }
}

bool TfmLoginUser::loginExternal() {
    // Tested before isConfigured, so a broken setup refuses the login instead of passing as no
    // external service.
    if (external_->isBroken()) {
        showWarning(SystemParams::externalLoginMessage(), Caption());
        return false;
    }
    if (!external_->isConfigured()) return true;
    stLoginWS->SetVisible(true);
    stLoginWS->Repaint();
    const int code = external_->login(user_.getName(), edPassw->Caption());
    const std::string caption = "Logowanie do systemu '" + LoginExternalMan::kindName(external_->getKind()) + "'";
    if (code == 0)
        showInfo(LoginExternalMan::resultText(code), caption);
    else
        showWarning(LoginExternalMan::resultText(code), caption);
    stLoginWS->SetVisible(false);
    stLoginWS->Repaint();
    // The verdict comes from admits, not from the choice of message above, which only tells 0 from
    // other codes.
    return external_->admits(code);
}

}  // namespace mng
