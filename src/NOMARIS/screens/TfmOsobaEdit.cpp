/*
 * Shows, adds, edits and erases an entity together with one address, all through a single
 * PodmiotDB. Each window operation detaches the frames, puts PodmiotDB into the wanted state, runs
 * execute() and closes PodmiotDB again. In between, execute() picks the person frame for the
 * entity's kind, binds both frames and sets what may be edited. The base dialog's buttons then
 * call validate(), save() and cancel(), which touch only the parts the user may change. Errors are
 * shown here and reach the caller as an empty id or false.
 */
#include "NOMARIS/screens/TfmOsobaEdit.h"

#include "NOMARIS/ConnectionNM.h"
#include "NOMARIS/PodmiotDB.h"
#include "NOMARIS/screens/TNMFrameAdres.h"
#include "manager/Manager.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"
#include "ui/Menu.h"
#include "ui/MessageBox.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

VELMORA_FORM(TfmOsobaEdit);

namespace nms {

void OsobaEditObserver::entityChosen(TNMFrameBase*, const Podmiot& podmiot) { dialog_->offerAddressCopy(podmiot); }

// Created on first use and shared by all edit windows, so an address saved in one can be offered
// in another.
AdresMemo& AdresMemo::instance() {
    static AdresMemo memo;
    return memo;
}

TfmOsobaEdit::TfmOsobaEdit(ui::Component* owner, ConnectionNM* connection) : TfmNMEditBase(owner) {
    ui::FormBinder b;
    b.member(paTitleOsb, "paTitleOsb")
        .member(paOsoba, "paOsoba")
        .member(paTitleAdr, "paTitleAdr")
        .member(paAdres, "paAdres")
        .member(btDetails, "btDetails")
        .member(pmMenu, "pmMenu")
        .member(miCopyAdres, "miCopyAdres")
        .handler("btDetailsClick", this, &TfmOsobaEdit::btDetailsClick)
        .handler("miCopyAdresClick", this, &TfmOsobaEdit::miCopyAdresClick);
    ui::LoadForm(*this, velmora_forms::TfmOsobaEdit, b);
    createHelpers(connection);
}

void TfmOsobaEdit::createHelpers(ConnectionNM* connection) {
    podmiotDB_ = std::make_unique<PodmiotDB>(connection);
    observer_ = std::make_unique<OsobaEditObserver>(this);
    // Owned by the form as its component, unlike frame_, hence the raw pointer.
    frmAdres = new TNMFrameAdres(this);
    frmAdres->PlaceInto(paAdres, ui::Align::Client);
    frmAdres->setConnection(connection);
}

// The order counts: frame_ uses both the observer and podmiotDB_, so it goes first. frmAdres lives
// on until the base destructor, so its pointer is cleared before podmiotDB_ is freed.
TfmOsobaEdit::~TfmOsobaEdit() {
    frame_.reset();
    if (frmAdres) frmAdres->setPodmiotDB(nullptr);
    observer_.reset();
    podmiotDB_.reset();
}

// While a new address is being added to an entity, the personal data stay locked even for their
// owner.
bool TfmOsobaEdit::isPersonEditable() const {
    return podmiotDB_->isChanging() && podmiotDB_->isOwnerOk() && !podmiotDB_->isNewAddress();
}

bool TfmOsobaEdit::isAddressEditable() const { return podmiotDB_->isChanging() && podmiotDB_->isAddressOwnerOk(); }

void TfmOsobaEdit::viewPodmiot(const mng::PodmiotID& id, bool simple, bool upperCase) {
    try {
        unbindFrames();
        podmiotDB_->open(id);
        execute(simple, upperCase);
    } catch (...) {
        mng::Manager::getInstance().handleException(true);
    }
    // Outside the try block, so PodmiotDB is closed after a failure as well.
    podmiotDB_->close();
}

mng::PodmiotID TfmOsobaEdit::appendPodmiot(const Podmiot& podmiot, bool simple, bool upperCase) {
    mng::PodmiotID result;
    try {
        unbindFrames();
        podmiotDB_->appendPodmiot(podmiot);
        execute(simple, upperCase);
        // Read before close(). Cancelling or failing returns a default id.
        if (ModalResult() == ui::mrOk) result = podmiotDB_->getPodmiotID();
    } catch (...) {
        mng::Manager::getInstance().handleException(true);
        result = mng::PodmiotID();
    }
    podmiotDB_->close();
    return result;
}

bool TfmOsobaEdit::editPodmiot(const mng::PodmiotID& id, bool simple, bool upperCase) {
    bool result = false;
    try {
        unbindFrames();
        podmiotDB_->edit(id);
        execute(simple, upperCase);
        result = ModalResult() == ui::mrOk;
    } catch (...) {
        mng::Manager::getInstance().handleException(true);
        result = false;
    }
    podmiotDB_->close();
    return result;
}

bool TfmOsobaEdit::erasePodmiot(const mng::PodmiotID& id) {
    bool result = false;
    try {
        unbindFrames();
        podmiotDB_->erase(id);
        result = true;
    } catch (...) {
        mng::Manager::getInstance().handleExceptionEx(
            "Błąd podczas usuwania danych osobowych",
            "Wybranej osoby nie można usunąć z bazy (jej dane mogą być wykorzystywane w innych systemach)", true);
    }
    podmiotDB_->close();
    return result;
}

// Runs one modal session. The frame is chosen before centring because it changes the window's
// height, and bound before applyMode reads captions from it. The frames are detached on both
// exits, since the callers close PodmiotDB right afterwards.
void TfmOsobaEdit::execute(bool simple, bool upperCase) {
    upperCase_ = upperCase;
    // Lets offerAddressCopy ask again in each new session.
    addressCopied_ = false;
    try {
        switchFrame(simple);
        centerOnDesktop();
        bindFrames();
        applyMode();
        ShowModal();
    } catch (...) {
        unbindFrames();
        throw;
    }
    unbindFrames();
}

void TfmOsobaEdit::switchFrame(bool simple) {
    // A frame that already fits is reused as it is, without being bound here; bindFrames()
    // attaches it again after the callers' unbindFrames().
    if (frame_ && podmiotDB_->getKind() == kind_ && simple == simple_) return;
    kind_ = podmiotDB_->getKind();
    simple_ = simple;
    if (frame_) frame_->flushEdits();
    frame_.reset();
    frame_.reset(createFrame(kind_, nullptr, simple_));
    frame_->addObserver(observer_.get(), false);
    // Taken before the panel is resized. With a panel of 200 and a frame of 320 the difference is
    // 120, so the window grows by 120 and the address part keeps its height.
    const int diff = frame_->Height() - paOsoba->Height();
    paOsoba->SetHeight(frame_->Height());
    SetClientHeight(ClientHeight() + diff);
    frame_->setPodmiotDB(podmiotDB_.get());
    frame_->PlaceInto(paOsoba, ui::Align::Client);
    btDetails->SetCaption(simple_ ? "Szczegóły >>" : "Szczegóły <<");
}

void TfmOsobaEdit::centerOnDesktop() {
    const ui::Rect d = ui::Screen::DesktopRect();
    // The desktop's own origin is added because it need not be 0. With Top 0, a desktop 1080 high
    // and a window 600 high, the result is 240.
    SetTop(d.Top + (d.Height() - Height()) / 2);
    SetLeft(d.Left + (d.Width() - Width()) / 2);
}

void TfmOsobaEdit::bindFrames() {
    frmAdres->setPodmiotDB(podmiotDB_.get());
    if (frame_) frame_->setPodmiotDB(podmiotDB_.get());
}

void TfmOsobaEdit::unbindFrames() {
    frmAdres->setPodmiotDB(nullptr);
    if (frame_) frame_->setPodmiotDB(nullptr);
}

void TfmOsobaEdit::applyMode() {
    frame_->setMode(isPersonEditable(), upperCase_);
    frmAdres->setMode(isAddressEditable(), upperCase_);
    updateCaptions();
    const bool changing = podmiotDB_->isChanging();
    showCloseButton(!changing);
    // When only viewing, Enter may press the close button; while editing it must not save by
    // accident, as Enter steps through the fields.
    bbWrite->Default = !changing;
    // The button must not close the window by itself: bbWriteClick sets the result only after
    // validate() and save() succeed.
    bbWrite->ModalResult = ui::mrNone;
    bbCancel->SetVisible(changing);
    miCopyAdres->SetVisible(isAddressEditable());
    miCopyAdres->SetEnabled(isAddressEditable() && AdresMemo::instance().holdsAddress());
}

void TfmOsobaEdit::updateCaptions() {
    const bool changing = podmiotDB_->isChanging();
    std::string caption = frame_->getCaption(changing);
    const mng::PodmiotID id = podmiotDB_->getPodmiotID();
    // An id of -1 means not assigned yet. Person 12 with address 34 gives " (id osoby: 12, id
    // adresu: 34)"; an entity without a person id gets no suffix.
    if (id.getIdOsoby() != -1) {
        caption += " (id osoby: " + std::to_string(id.getIdOsoby());
        if (id.getIdAdresu() != -1) caption += ", id adresu: " + std::to_string(id.getIdAdresu());
        caption += ")";
    }
    SetCaption(caption);
    std::string osb = "Dane osobowe", adr = "Dane adresowe";
    if (changing) {
        if (!podmiotDB_->isOwnerOk())
            osb += " (edycja zablokowana, właściciel danych: '" + podmiotDB_->getOwner().getName() + "')";
        if (!podmiotDB_->isAddressOwnerOk())
            adr += " (edycja zablokowana, właściciel danych: '" + podmiotDB_->getAddressOwner().getName() + "')";
    }
    paTitleOsb->SetCaption(osb);
    paTitleAdr->SetCaption(adr);
}

// Puts the focus on the first part that can be edited, the person before the address. When
// viewing, or when both parts are locked, it goes to the button. A new address skips the locked
// person frame.
void TfmOsobaEdit::initFocus() {
    if (!podmiotDB_->isChanging())
        bbWrite->SetFocus();
    else if (podmiotDB_->isNewAddress()) {
        if (podmiotDB_->isAddressOwnerOk()) frmAdres->SetFocus();
    } else if (podmiotDB_->isOwnerOk())
        frame_->SetFocus();
    else if (podmiotDB_->isAddressOwnerOk())
        frmAdres->SetFocus();
    else
        bbWrite->SetFocus();
}

bool TfmOsobaEdit::canClose() {
    if (!podmiotDB_->isChanging()) return true;
    // "No" is the default button, and an answer other than "Yes" keeps the window open.
    return mng::showQuestion("Wprowadzone zmiany nie zostały zapisane?\nCzy na pewno zamknąć okno?", Caption(),
                             ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) == ui::IDYES;
}

bool TfmOsobaEdit::validate() {
    if (!podmiotDB_->isChanging()) return true;
    try {
        // Locked parts are not checked, so data the user cannot correct does not block saving.
        if (isPersonEditable() && !frame_->validate()) return false;
        if (isAddressEditable() && !frmAdres->validate()) return false;
    } catch (...) {
        mng::Manager::getInstance().handleException(true);
        return false;
    }
    return true;
}

bool TfmOsobaEdit::save() {
    if (!podmiotDB_->isChanging()) return true;
    try {
        // Both frames write their controls into PodmiotDB before applyUpdates() saves them; locked
        // frames are left out.
        if (isPersonEditable()) frame_->storeControls();
        if (isAddressEditable()) frmAdres->storeControls();
        podmiotDB_->applyUpdates();
        // Only after applyUpdates() has succeeded, so the memo never receives an address that
        // failed to save.
        rememberAddress();
        miCopyAdres->SetEnabled(isAddressEditable() && AdresMemo::instance().holdsAddress());
        return true;
    } catch (const VKEPodmiotUnique& e) {
        mng::showError(e.getDescription(), "Kontrola poprawności danych");
        frame_->SetFocus();
        return false;
    } catch (...) {
        mng::Manager::getInstance().handleException(true);
        return false;
    }
}

void TfmOsobaEdit::rememberAddress() {
    const Podmiot p = podmiotDB_->getPodmiot();
    if (p.getOsobaId().isDefined()) AdresMemo::instance().remember(p.getAdres());
}

bool TfmOsobaEdit::cancel() {
    if (podmiotDB_->isChanging()) podmiotDB_->cancelUpdates();
    return true;
}

void TfmOsobaEdit::btDetailsClick(ui::Component*) {
    // Typed values are stored first, because switchFrame destroys the frame that holds them and
    // the new one is filled from PodmiotDB.
    if (isPersonEditable()) frame_->storeControls();
    switchFrame(!simple_);
    frame_->setMode(isPersonEditable(), upperCase_);
    SetTop((ui::Screen::Height() - Height()) / 2);
    SetLeft((ui::Screen::Width() - Width()) / 2);
}

void TfmOsobaEdit::miCopyAdresClick(ui::Component*) {
    if (!isAddressEditable() || !AdresMemo::instance().holdsAddress()) return;
    if (mng::showQuestion("Czy na pewno skopiować ostatnio zapisany adres ?", "Wypełnianie danych adresowych",
                          ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        frmAdres->copyAddress(AdresMemo::instance().getAdres());
}

void TfmOsobaEdit::offerAddressCopy(const Podmiot& podmiot) {
    // After one "Yes" the question is not repeated in this session; after a "No" the next chosen
    // entity brings it up again.
    if (addressCopied_ || !isAddressEditable()) return;
    if (mng::showQuestion("Czy przekopiować dane adresowe wybranej osoby ?", Caption(),
                          ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
        frmAdres->copyAddress(podmiot);
        addressCopied_ = true;
    }
}

}  // namespace nms
