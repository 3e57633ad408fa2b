/*
 * Carries the behaviour shared by payment windows that show a list of dues: common controls,
 * header, sub-account choice, focus and keys. The payment itself lives in the controller; the
 * handlers pass dates, form of payment and selection to it, and refreshKwoty() then shows the new
 * amounts. A change in the list goes through przelicz() first and also switches the write button
 * off. wstawListe() must run before the list or the amount edit is used, since it sets both.
 */
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalBaza.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/T_RozNalFRM.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "ui/Button.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

namespace ksiegowy {

namespace {
constexpr int rozNalBazaKlawiszDol = 40;
}  // namespace

RozNalBaza::RozNalBaza(ui::Component* owner, const char* zrodlo, const char* klasa)
    : ui::Form(owner), ctrl_(std::make_unique<RozNalCtrl>()), zrodlo_(zrodlo), klasa_(klasa) {
    // Done before the layout is loaded, so that the loader can create the TNumEdit controls.
    RegisterNumEdit();
    dsFormy.SetDataSet(&fkdict::FormyOBDC::instance().dataSet());
    dsKK.SetDataSet(&ctrl_->getKKDataSet());
}

// The frame is owned by the form and is freed after the members, so a late post would call a
// controller that is already gone; its handler is cut first. The sources are detached too, since
// the dataset of payment forms is shared and outlives this window.
RozNalBaza::~RozNalBaza() {
    if (m_ListaNalFRA) m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
    dsFormy.SetDataSet(nullptr);
    dsKK.SetDataSet(nullptr);
}

// The strings must equal the names used in the form layout, so a renamed control or handler has to
// be changed in both places.
void RozNalBaza::wiazWspolne(ui::FormBinder& b) {
    b.member(m_DataKsgWplED, "m_DataKsgWplED")
        .member(m_DataWykWplED, "m_DataWykWplED")
        .member(cbForma, "cbForma")
        .member(m_FormaWplED, "m_FormaWplED")
        .member(m_KosztyED, "m_KosztyED")
        .member(m_NotesTE, "m_NotesTE")
        .member(m_RozKsgBB, "m_RozKsgBB")
        .member(paLista, "paLista")
        .member(m_SumaNalED, "m_SumaNalED")
        .member(m_NaNadplNE, "m_NaNadplNE")
        .member(m_KKCB, "m_KKCB")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .member(bbKalk, "bbKalk")
        .member(m_RozKsgW, "m_RozKsgW")
        .source("dsFormy", &dsFormy)
        .source("dsKK", &dsKK)
        .handler("FormShow", this, &RozNalBaza::FormShow)
        .handler("FormClose", this, &RozNalBaza::FormClose)
        .handler("FormKeyPress", this, &RozNalBaza::FormKeyPress)
        .handler("bbCancelClick", this, &RozNalBaza::bbCancelClick)
        .handler("bbKalkClick", this, &RozNalBaza::bbKalkClick)
        .handler("m_RozKsgWClick", this, &RozNalBaza::m_RozKsgWClick)
        .handler("cbFormaCloseUp", this, &RozNalBaza::cbFormaCloseUp)
        .handler("cbFormaKeyDown", this, &RozNalBaza::cbFormaKeyDown)
        .handler("m_DataKsgWplEDChange", this, &RozNalBaza::m_DataKsgWplEDChange);
}

// Needs paLista and m_KKCB already bound. The amount edit is only borrowed; the frame belongs to
// the form, so its callbacks may capture this.
void RozNalBaza::wstawListe(TNumEdit* kwota) {
    kwota_ = kwota;
    m_KKCB->SetListFieldIndex(1);
    m_ListaNalFRA = new T_ListaNalFRA(this);
    m_ListaNalFRA->SetName("m_ListaNalFRA");
    m_ListaNalFRA->PlaceInto(paLista, ui::Align::Client);
    m_ListaNalFRA->setTytul("KWOTA", "Należność główna");
    m_ListaNalFRA->OnWybCB = [this] { m_ListaNalFRAm_WybCBMouseUp(); };
    m_ListaNalFRA->OnChBox = [this] { m_ListaNalFRAm_ChBoxClick(); };
}

void RozNalBaza::setKsg(const konta::TKsiegowanie& ksg) { ctrl_->setKsg(ksg); }

void RozNalBaza::setRata(int rata) { selectRata(rata); }

// While the list is not open the instalment is only remembered: 3 stays in rataWyb_ until a call
// made with the list open. That call selects, recounts and sets rataWyb_ to -1, meaning nothing is
// waiting.
void RozNalBaza::selectRata(int rata) {
    if (!m_ListaNalFRA->m_WplCD.Active()) {
        rataWyb_ = rata;
        return;
    }
    m_ListaNalFRA->selectRata(rata);
    // The recount goes first because refreshKwoty() shows what the controller has worked out.
    przelicz();
    refreshKwoty();
    rataWyb_ = -1;
}

// Calls the controller's after-post handler directly, so the amounts are recounted without a post
// in the list.
void RozNalBaza::przelicz() { ctrl_->m_WplCDAfterPost(m_ListaNalFRA->m_WplCD); }

void RozNalBaza::wypelnijKK() {
    ctrl_->openKK();
    data::DataSet& kk = ctrl_->getKKDataSet();
    m_KKCB->RefreshList();
    kk.First();
    if (!kk.IsEmpty()) m_KKCB->SetKeyValue(kk.FieldByName("ID_ZOBOW").AsVariant());
    // With one sub-account there is nothing to choose, so the box shows it locked; two or more
    // unlock it. With none the key is left unset and the box is locked as well.
    const bool wiele = kk.RecordCount() > 1;
    m_KKCB->SetEnabled(wiele);
    m_KKCB->SetColor(wiele ? ui::clWindow : ui::clInfoBk);
}

void RozNalBaza::pokazNaglowek() {
    const konta::TKsiegowanie& k = ctrl_->getKsg();
    m_DataWykWplED->SetDate(k.GetDataWyk());
    m_DataKsgWplED->SetDate(k.GetDataKsg());
    m_FormaWplED->SetText(k.getForma());
    // The lookup list has to be open before the key is set, or the box has no entry to show for
    // it.
    otworzFormyWplat(*cbForma);
    cbForma->SetKeyValue(core::Variant(k.getForma()));
}

// Works on a copy, so the controller's payment keeps its amount. A surplus of 20.00 gives a header
// of 20.00 on the sub-account of the current record, so the dataset must be standing on the right
// one; 0 or -5.00 gives amount 0 and leaves the sub-account as it was.
konta::TKsiegowanie RozNalBaza::naglowekZaliczki(core::Currency nadplata) const {
    konta::TKsiegowanie naglowek = ctrl_->getKsg();
    if (nadplata > core::Currency()) {
        naglowek.SetKwota(nadplata);
        data::DataSet& kk = ctrl_->getKKDataSet();
        naglowek.setIdKK(
            konta::TIdKK(kk.FieldByName("ID_ZOBOW").AsInteger(), kk.FieldByName("ID_KONTA_K").AsInteger()));
    } else {
        naglowek.SetKwota(core::Currency());
    }
    return naglowek;
}

void RozNalBaza::FormShow(ui::Component*) {
    if (otworzFormyWplat(*cbForma)) cbForma->SetKeyValue(core::Variant(ctrl_->getKsg().getForma()));
    // Focus goes to what is still to be done: the amount if missing, the split button if nothing
    // is to be paid, otherwise the write button. A control that cannot take the focus passes the
    // turn to the next condition.
    if (bezKwoty() && kwota_->CanFocus())
        kwota_->SetFocus();
    else if (ctrl_->getDoZaplaty().isZero() && m_RozKsgBB->CanFocus())
        m_RozKsgBB->SetFocus();
    else if (bbWrite->CanFocus())
        bbWrite->SetFocus();
}

void RozNalBaza::FormClose(ui::Component*, ui::CloseAction&) {
    chron("FormClose", "void __fastcall T_RozNalFRM::FormClose(TObject *Sender, TCloseAction &Action)", 201,
          [&] { m_ListaNalFRA->zamknijTabele(); });
}

void RozNalBaza::FormKeyPress(ui::Component*, char32_t& key) {
    chron("FormKeyPress", "void __fastcall T_RozNalFRM::FormKeyPress(TObject *Sender, wchar_t &Key)", 246, [&] {
        data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
        if (key == U'\r') {
            // Cleared so that the focused control does not handle Enter a second time.
            key = 0;
            // The space toggles the selection only while the list is browsed; during an edit or
            // insert it stays an ordinary character.
            m_ListaNalFRA->enterWOknie(*this, m_NotesTE, m_RozKsgBB);
        } else if (key == U' ' && t.Active() && !t.IsEmpty() && t.State() == data::DataSetState::dsBrowse) {
            m_ListaNalFRA->przelaczWybor();
        }
    });
}

void RozNalBaza::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void RozNalBaza::bbKalkClick(ui::Component*) {
    // Takes the amount and dates from the edits, so the calculator works with what is on the
    // screen.
    ctrl_->showKalk(kwota_->GetCurValue(), m_DataKsgWplED->Date(), m_DataWykWplED->Date());
}

void RozNalBaza::m_RozKsgWClick(ui::Component*) {
    // The controller is still read after Close(), so closing must not free the form.
    Close();
    otworzWizard(selektor, ctrl_->getKsg());
}

void RozNalBaza::cbFormaCloseUp(ui::Component*) {
    const core::Variant k = cbForma->KeyValue();
    // With nothing chosen the key is null and the earlier form of payment stays.
    if (!k.isNull()) ctrl_->setFormaWpl(k.toString());
}

void RozNalBaza::cbFormaKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key == rozNalBazaKlawiszDol) cbForma->DropDown();
}

void RozNalBaza::m_DataKsgWplEDChange(ui::Component*) {
    // The date goes in first, because the list is refilled from the controller's payment.
    ctrl_->setDataKsg(m_DataKsgWplED->Date());
    m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
}

void RozNalBaza::m_ListaNalFRAm_WybCBMouseUp() {
    chron("m_ListaNalFRAm_WybCBMouseUp",
          "void __fastcall T_RozNalFRM::m_ListaNalFRAm_WybCBMouseUp(TObject *Sender, TMouseButton Button, "
          "TShiftState Shift, int X, int Y)",
          175, [&] {
              // Switched off before the recount, so an error in it cannot leave the write button
              // active over outdated amounts.
              bbWrite->SetEnabled(false);
              przelicz();
              refreshKwoty();
          });
}

// The frame handles its own click first; the amounts are not recounted here, so writing is
// blocked.
void RozNalBaza::m_ListaNalFRAm_ChBoxClick() {
    m_ListaNalFRA->m_ChBoxClick();
    bbWrite->SetEnabled(false);
}

}  // namespace ksiegowy
