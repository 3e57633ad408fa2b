/*
 * Runs a window that switches between two views: entry of an account number, and the panels of the
 * account chosen. The number frame reports a choice to the observer, which calls onSelect; that
 * records the account, selects its system in the data module, lets the derived window load its
 * view and then swaps the panels. showForAccount takes the same path without typing, by setting a
 * flag that FormActivate reads. The recorded system and account are later compared with the frame
 * to decide whether the operator may leave it.
 */
#include "obgui/GUI/T_FWbKonta.h"

#include "core/Convert.h"
#include "konta/EDYCJA/MODEL/TDM_INTF.h"
#include "obgui/GUI/T_WyborKontaFR.h"
#include "obgui/GUI/WBObserver.h"
#include "konta/SLZOBDC/SlZob.h"
#include "data/ClientDataSet.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_FWbKonta);

namespace obgui {

namespace {

// The exception classes with their own text are tried before what(), which serves only when none
// of them matches.
std::string detailsOf(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const mng::VKEDefault*>(&e))
        return d->getDetails();
    if (const auto* v = dynamic_cast<const mng::VKException*>(&e))
        return v->getDescription();
    if (const auto* c = dynamic_cast<const core::Exception*>(&e))
        return c->message();
    return e.what();
}

}  // namespace

mng::SysID WbKontaOBS::pendingSystem_;

void WbKontaOBS::kontoSelected(const mng::EntityID& id) { owner_.onSelect(id); }

// A scanned account passes in two steps. The key that completes a decoded record only stores its
// account and system; the next key that does not decode hands them to the pane as identifier and
// system, and is itself cleared. The stored values are emptied at that point, so one scan is
// delivered once. Otherwise keys are taken only while a capture is in progress.
bool WbKontaOBS::translateKey(char32_t& key, std::string& ident, mng::SysID& system)
{
    if (bcode::BarCodeDecoder* decoder = bcode::decodeKey(key)) {
        bcode::KsgZob record;
        decoder->fill(record);
        pending_ = core::IntToStr(record.getAccountId());
        pendingSystem_ = record.getAccountSystem();
        return true;
    }
    if (!pending_.empty()) {
        system = pendingSystem_;
        ident = pending_;
        pending_.clear();
        key = 0;
        pendingSystem_ = mng::SysID();
        return true;
    }
    return bcode::isCapturing();
}

bool WbKontaOBS::canLeave() { return owner_.isSameAccount(); }

T_FWbKonta::T_FWbKonta(ui::Component* owner) : T_FEDITMULTI(owner)
{
    build();
    dataModule_ = createDataModule();
    ownsDataModule_ = true;
    showAccountPanel_ = true;
    dsKonta.SetDataSet(dataModule_->getQuKonta());
}

T_FWbKonta::T_FWbKonta(TDM_INTF* dataModule, ui::Component* owner) : T_FEDITMULTI(owner)
{
    build();
    dataModule_ = dataModule;
    ownsDataModule_ = false;
    showAccountPanel_ = false;
    dsKonta.SetDataSet(dataModule_->getQuKonta());
}

// Both constructors call this before they attach a data module, so nothing here may use
// dataModule_.
void T_FWbKonta::build()
{
    ui::FormBinder b;
    b.member(paDaneKonta, "paDaneKonta")
        .member(paNrKonta, "paNrKonta")
        .handler("FormActivate", this, &T_FWbKonta::FormActivate)
        .handler("FormDeactivate", this, &T_FWbKonta::FormDeactivate)
        .handler("FormKeyPress", this, &T_FWbKonta::FormKeyPress);
    ui::LoadForm(*this, velmora_forms::T_FWbKonta, b);
    m_WyborKontaFR = new T_WyborKontaFR(this);
    m_WyborKontaFR->SetName("m_WyborKontaFR");
    m_WyborKontaFR->PlaceInto(paNrKonta, ui::Align::Client);
    dsZobow.SetDataSet(&fkdict::SlZob::instance().dataSet());
    observer_ = std::make_unique<WbKontaOBS>(*this);
    m_WyborKontaFR->addObserver(observer_.get());
    subAccounts_ = std::make_unique<konta::TLstIdKK>();
}

// The observer leaves the frame before its unique_ptr frees it, and the data sources let go of
// their datasets before an owned module is deleted. An exception from that delete is swallowed
// because it must not leave a destructor.
T_FWbKonta::~T_FWbKonta()
{
    if (m_WyborKontaFR)
        m_WyborKontaFR->removeObserver(observer_.get());
    dsKonta.SetDataSet(nullptr);
    dsZobow.SetDataSet(nullptr);
    if (ownsDataModule_) {
        try {
            delete dataModule_;
        } catch (...) {
        }
    }
}

int T_FWbKonta::ShowModal() { return T_FEDITMULTI::ShowModal(); }

void T_FWbKonta::showNumberEntry()
{
    paDaneKonta->SetVisible(false);
    paMain->SetVisible(false);
    paNrKonta->SetVisible(true);
    m_WyborKontaFR->focusInput();
}

void T_FWbKonta::accountLoaded() {}

void T_FWbKonta::onSelect(const mng::EntityID& id)
{
    try {
        paDaneKonta->SetVisible(false);
        paMain->SetVisible(false);
        // Set before accountLoaded, so a derived window can already read the new account there.
        currentSystem_ = id.getSysID().getID();
        currentAccount_ = id.getElementID();
        dataModule_->selectSystem(id.getSysID());
        accountLoaded();
        if (showAccountPanel_)
            paDaneKonta->SetVisible(true);
        paMain->SetVisible(true);
        paNrKonta->SetVisible(false);
        if (showAccountPanel_)
            paDaneKonta->BringToFront();
        if (onSelectEvent_)
            onSelectEvent_(m_WyborKontaFR);
    } catch (const std::exception& e) {
        // The original text and both ids go into the details, since the new exception replaces the
        // one caught.
        const std::string details = detailsOf(e) + "\r\n\tT_WbKonta::onSelect( entity_id(" +
                                    core::IntToStr(id.getSysID().getID()) + "," +
                                    core::IntToStr(id.getElementID()) + ") );";
        throw mng::VKEDefault("Błąd podczas otwierania konta wymiarowego!", details, "konta\\FWbKonta",
                              "T_FWbKonta::onSelect", __LINE__);
    }
}

bool T_FWbKonta::isSameAccount()
{
    // With the main panel hidden no account is loaded, so there is nothing to compare.
    if (!paMain->Visible() || ActiveControl() == bbWrite)
        return true;
    const konta::TIdKW kw = m_WyborKontaFR->getIdKW();
    return kw.getId1() == currentSystem_ && kw.getId2() == currentAccount_;
}

void T_FWbKonta::showForAccount(int idSystemu, int idKontaW, const std::string& text)
{
    currentSystem_ = idSystemu;
    currentAccount_ = idKontaW;
    callerText_ = text;
    m_WyborKontaFR->setIdKW(konta::TIdKW(idSystemu, idKontaW));
    // Tells FormActivate to load the account; it is cleared on both the normal and the throwing
    // path, so a later plain ShowModal starts in number entry.
    preset_ = true;
    try {
        ShowModal();
    } catch (...) {
        preset_ = false;
        throw;
    }
    preset_ = false;
}

void T_FWbKonta::FormActivate(ui::Component*)
{
    // Number entry comes first even for a preset account, so if onSelect throws, the window is
    // left with the number panel showing.
    showNumberEntry();
    if (preset_)
        onSelect(mng::EntityID(mng::SysID(currentSystem_), currentAccount_));
    if (focusControl_ && focusControl_->CanFocus())
        focusControl_->SetFocus();
}

void T_FWbKonta::FormDeactivate(ui::Component*)
{
    if (data::DataSet* konta = dataModule_->getQuKonta(); konta && konta->Active())
        konta->Close();
    if (data::DataSet* zobow = dataModule_->getQuZobow(); zobow && zobow->Active())
        zobow->Close();
    paDaneKonta->SetVisible(false);
}

void T_FWbKonta::FormKeyPress(ui::Component*, char32_t& key)
{
    // The frame's own Enter chooses the account (or hands over a scanned one).
    if (key != U'\r' || m_WyborKontaFR->ContainsFocus())
        return;
    if (ui::Control* active = ActiveControl())
        SelectNext(active, true, true);
    // Clearing the key keeps Enter from being handled further once the focus has moved.
    key = 0;
}

}  // namespace obgui
