/*
 * Shared behaviour of the transfer slip windows: binding the common controls, embedding the payer
 * pane and the list of dues, and passing the operator's entries to the controller in ctrl_. A
 * derived constructor calls wiazWspolne before its form is loaded and wstawRamki after it, because
 * the frames are placed into panels bound by the loading. ShowModal runs the derived przygotuj,
 * which fills the window through wypelnij, so setKsg has to be called earlier. After that, each
 * row posted in the list recomputes the controller's sums, and showSumy copies them to the fields.
 */
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzOkno.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_DaneOsobyFRA.h"
#include "components/NumEdit.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

namespace ksiegowy {

MakePrzOkno::MakePrzOkno(ui::Component* owner, std::unique_ptr<MakePrzCtrl> ctrl)
    : ui::Form(owner), ctrl_(std::move(ctrl)) {}

MakePrzOkno::~MakePrzOkno() {
    // The hook set in wypelnij reaches ctrl_ through this, so it is cut before ctrl_ is destroyed.
    // The pointer is still null if construction stopped before wstawRamki.
    if (m_ListaNalFRA) m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
}

void MakePrzOkno::wiazWspolne(ui::FormBinder& b) {
    b.member(paOsoba, "paOsoba")
        .member(paLista, "paLista")
        .member(m_SumaNalED, "m_SumaNalED")
        .member(m_SumaOdsED, "m_SumaOdsED")
        .member(m_RazemED, "m_RazemED")
        .member(m_KosztyED, "m_KosztyED")
        .member(m_DrChB, "m_DrChB")
        .member(bbWrite, "bbWrite")
        .member(bbKalk, "bbKalk")
        .member(bbCancel, "bbCancel")
        .handler("bbWriteClick", this, &MakePrzOkno::bbWriteClick)
        .handler("bbKalkClick", this, &MakePrzOkno::bbKalkClick)
        .handler("bbCancelClick", this, &MakePrzOkno::bbCancelClick)
        .handler("m_KosztyEDChange", this, &MakePrzOkno::m_KosztyEDChange)
        .handler("FormClose", this, &MakePrzOkno::FormClose);
}

void MakePrzOkno::wstawRamki(TNumEdit* razem) {
    razem_ = razem;
    m_DaneOsobyFRA = new T_DaneOsobyFRA(this);
    m_DaneOsobyFRA->SetName("m_DaneOsobyFRA");
    m_DaneOsobyFRA->PlaceInto(paOsoba, ui::Align::Client);
    m_ListaNalFRA = new T_ListaNalFRA(this);
    m_ListaNalFRA->SetName("m_ListaNalFRA");
    m_ListaNalFRA->PlaceInto(paLista, ui::Align::Client);
    m_ListaNalFRA->OnWybCB = [this] { m_ListaNalFRAm_WybCBMouseUp(); };
}

void MakePrzOkno::setKsg(const konta::TKsiegowanie& ksg) { ctrl_->setKsg(ksg); }

void MakePrzOkno::wypelnij(const char* zrodlo, const char* funkcja, const char* deklaracja, int linia) {
    mng::guardAsDefault(zrodlo, funkcja, deklaracja, linia, [&] {
        data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
        m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
        m_DaneOsobyFRA->setKsg(ctrl_->getKsg());
        // An unset kosztyUpomnien callback means costs of zero. The costs go in before the sums
        // are computed, since MakePrzRozCtrl adds them to its totals in that pass.
        ctrl_->setKoszty(kosztyUpomnien() ? kosztyUpomnien()() : core::Currency());
        // The rows are already loaded, so the sums are computed once by hand; the hook attached
        // next covers later posts.
        ctrl_->m_WplCDAfterPost(t);
        t.AfterPost = [this](data::DataSet& ds) { ctrl_->m_WplCDAfterPost(ds); };
        t.First();
        showSumy();
    });
}

int MakePrzOkno::ShowModal() {
    przygotuj();
    return ui::Form::ShowModal();
}

void MakePrzOkno::sumujRazem() {
    m_RazemED->SetCurValue(m_SumaNalED->GetCurValue() + m_SumaOdsED->GetCurValue() + m_KosztyED->GetCurValue());
}

void MakePrzOkno::m_KosztyEDChange(ui::Component*) {
    // showSumy raises pokazuje_ while it writes the fields. Without this test a change event from
    // that writing would total half-filled fields and send the costs back to the controller.
    if (pokazuje_) return;
    sumujRazem();
    ctrl_->setKoszty(m_KosztyED->GetCurValue());
}

void MakePrzOkno::m_ListaNalFRAm_WybCBMouseUp() {
    m_ListaNalFRA->m_WybCBMouseUp();
    showSumy();
}

void MakePrzOkno::bbKalkClick(ui::Component*) { ctrl_->showKalk(); }

void MakePrzOkno::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void MakePrzOkno::FormClose(ui::Component*, ui::CloseAction&) {
    m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
    m_ListaNalFRA->m_WplCD.Close();
    m_DaneOsobyFRA->close();
}

void MakePrzOkno::bbWriteClick(ui::Component*) {
    ctrl_->setNazwa(m_DaneOsobyFRA->edNazwa->Caption() + " " + m_DaneOsobyFRA->edAdres->Caption());
    ctrl_->setNip(m_DaneOsobyFRA->edNip->Caption());
    // razem_ is the field the derived window gave to wstawRamki, so the same code prints the full
    // total in one window and the distributed total in the other.
    ctrl_->setRazem(razem_->GetCurValue());
    ctrl_->setRachunek(m_DaneOsobyFRA->getRachunek());
    ctrl_->setReczny(m_DrChB->Checked());
    // A result of -1 leaves the window open with its entries intact.
    if (ctrl_->drukujPrzelewy(m_ListaNalFRA->m_WplCD, m_ListaNalFRA->getKalkKK()) != -1) SetModalResult(ui::mrOk);
}

}  // namespace ksiegowy
