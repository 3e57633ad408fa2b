#pragma once
// Base of every ledger window on one assessment account chosen by its number: the
// account-number frame, the ledger's data module, the number-entry panel and the loaded
// account's panel. A chosen account opens its system, runs accountLoaded and fires OnSelect.
// Controls: T_FWbKonta.form.
#include <memory>
#include <string>

#include "baseforms/T_FEDITMULTI.h"
#include "data/DataSource.h"
#include "konta/TIdK.h"
#include "manager/db/VirtAccountNum.h"

class TDM_INTF;

namespace ui {
class Panel;
}

namespace obgui {

class T_WyborKontaFR;
class WbKontaOBS;

class T_FWbKonta : public T_FEDITMULTI {
public:
    // Creates and owns its data module; shows the account panel when an account is loaded.
    explicit T_FWbKonta(ui::Component* owner = nullptr);
    // Works on the caller's data module (not freed here); never shows the account panel.
    T_FWbKonta(TDM_INTF* dataModule, ui::Component* owner);
    ~T_FWbKonta() override;

    virtual void showNumberEntry();
    // Empty here: a derived window fills its account view.
    virtual void accountLoaded();
    virtual void onSelect(const mng::EntityID& id);
    // The frame names the loaded account (or there is none to compare, or Close is active).
    virtual bool isSameAccount();

    int ShowModal() override;
    // Shows the window modally on the account, loading it at once.
    void showForAccount(int idSystemu, int idKontaW, const std::string& text);
    void setOnSelect(ui::NotifyEvent handler) { onSelectEvent_ = std::move(handler); }

    int currentSystem() const { return currentSystem_; }
    int currentAccount() const { return currentAccount_; }
    const std::string& callerText() const { return callerText_; }
    TDM_INTF& dataModule() { return *dataModule_; }
    konta::TLstIdKK& subAccounts() { return *subAccounts_; }
    WbKontaOBS& observer() { return *observer_; }

    ui::Panel* paDaneKonta;
    ui::Panel* paNrKonta;
    T_WyborKontaFR* m_WyborKontaFR = nullptr;
    data::DataSource dsKonta;
    data::DataSource dsZobow;

protected:
    void setFocusControl(ui::Control* control) { focusControl_ = control; }
    // Enter moves to the next control (the account-number frame chooses with it).
    virtual void FormKeyPress(ui::Component* sender, char32_t& key);
    // Number entry, and the account the window was shown for loaded at once.
    void FormActivate(ui::Component* sender);
    void FormDeactivate(ui::Component* sender);

private:
    void build();

    int currentSystem_ = 0;
    int currentAccount_ = -1;
    bool preset_ = false;
    bool ownsDataModule_ = false;
    bool showAccountPanel_ = true;
    std::string callerText_;
    ui::NotifyEvent onSelectEvent_;
    ui::Control* focusControl_ = nullptr;
    TDM_INTF* dataModule_ = nullptr;
    std::unique_ptr<konta::TLstIdKK> subAccounts_;
    std::unique_ptr<WbKontaOBS> observer_;
};

}  // namespace obgui
