#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzFRM.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_DaneOsobyFRA.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzRozFRM.h"
#include "components/NumEdit.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_MakePrzFRM);

namespace ksiegowy {

T_MakePrzFRM::T_MakePrzFRM(ui::Component* owner) : ui::Form(owner), ctrl_(std::make_unique<MakePrzCtrl>()) {
    ui::FormBinder b;
    b.member(paOsoba, "paOsoba")
        .member(paLista, "paLista")
        .member(m_SumaNalED, "m_SumaNalED")
        .member(m_SumaOdsED, "m_SumaOdsED")
        .member(m_KosztyED, "m_KosztyED")
        .member(m_RazemED, "m_RazemED")
        .member(m_DrChB, "m_DrChB")
        .member(bbWrite, "bbWrite")
        .member(bbKalk, "bbKalk")
        .member(m_RozKsgW, "m_RozKsgW")
        .member(bbCancel, "bbCancel")
        .handler("bbWriteClick", this, &T_MakePrzFRM::bbWriteClick)
        .handler("bbKalkClick", this, &T_MakePrzFRM::bbKalkClick)
        .handler("bbCancelClick", this, &T_MakePrzFRM::bbCancelClick)
        .handler("m_KosztyEDChange", this, &T_MakePrzFRM::m_KosztyEDChange)
        .handler("setRazem", this, &T_MakePrzFRM::setRazem)
        .handler("m_RozKsgWClick", this, &T_MakePrzFRM::m_RozKsgWClick)
        .handler("FormClose", this, &T_MakePrzFRM::FormClose);
    ui::LoadForm(*this, velmora_forms::T_MakePrzFRM, b);
    m_DaneOsobyFRA = new T_DaneOsobyFRA(this);
    m_DaneOsobyFRA->SetName("m_DaneOsobyFRA");
    m_DaneOsobyFRA->PlaceInto(paOsoba, ui::Align::Client);
    m_ListaNalFRA = new T_ListaNalFRA(this);
    m_ListaNalFRA->SetName("m_ListaNalFRA");
    m_ListaNalFRA->PlaceInto(paLista, ui::Align::Client);
    m_ListaNalFRA->ukryjKolumne("KWWPL");
    m_ListaNalFRA->OnWybCB = [this] { m_ListaNalFRAm_WybCBMouseUp(); };
    m_ListaNalFRA->OnOdsPerc = [this] { m_ListaNalFRAm_OdsPercCBCloseUp(); };
}

T_MakePrzFRM::~T_MakePrzFRM() {
    if (m_ListaNalFRA) m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
}

void T_MakePrzFRM::setKsg(const konta::TKsiegowanie& ksg) { ctrl_->setKsg(ksg); }

void T_MakePrzFRM::przygotuj() {
    mng::guardAsDefault("Obligon\\KSIEGOWY\\MAKE_PRZ\\MakePrzFRM", "T_MakePrzFRM::ShowModal",
                        "int __fastcall T_MakePrzFRM::ShowModal(void)", __LINE__, [&] {
                            data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
                            m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
                            m_DaneOsobyFRA->setKsg(ctrl_->getKsg());
                            ctrl_->setKoszty(kosztyUpomnien() ? kosztyUpomnien()() : core::Currency());
                            ctrl_->m_WplCDAfterPost(t);
                            t.AfterPost = [this](data::DataSet& ds) { ctrl_->m_WplCDAfterPost(ds); };
                            t.First();
                            showSumy();
                        });
}

int T_MakePrzFRM::ShowModal() {
    przygotuj();
    return ui::Form::ShowModal();
}

void T_MakePrzFRM::showSumy() {
    pokazuje_ = true;
    m_KosztyED->SetCurValue(ctrl_->getKoszty());
    m_SumaNalED->SetCurValue(ctrl_->getNal());
    m_SumaOdsED->SetCurValue(ctrl_->getOds());
    m_RazemED->SetCurValue(ctrl_->getRazem());
    pokazuje_ = false;
}

void T_MakePrzFRM::setRazem(ui::Component*) {
    m_RazemED->SetCurValue(m_SumaNalED->GetCurValue() + m_SumaOdsED->GetCurValue() + m_KosztyED->GetCurValue());
}

void T_MakePrzFRM::m_KosztyEDChange(ui::Component* s) {
    if (pokazuje_) return;
    setRazem(s);
    ctrl_->setKoszty(m_KosztyED->GetCurValue());
}

void T_MakePrzFRM::m_ListaNalFRAm_WybCBMouseUp() {
    m_ListaNalFRA->m_WybCBMouseUp();
    showSumy();
}

void T_MakePrzFRM::m_ListaNalFRAm_OdsPercCBCloseUp() {
    m_ListaNalFRA->m_OdsPercCBCloseUp();
    showSumy();
}

void T_MakePrzFRM::bbKalkClick(ui::Component*) { ctrl_->showKalk(); }

void T_MakePrzFRM::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void T_MakePrzFRM::FormClose(ui::Component*, ui::CloseAction&) {
    m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
    m_ListaNalFRA->m_WplCD.Close();
    m_DaneOsobyFRA->close();
}

void T_MakePrzFRM::bbWriteClick(ui::Component*) {
    ctrl_->setNazwa(m_DaneOsobyFRA->edNazwa->Caption() + " " + m_DaneOsobyFRA->edAdres->Caption());
    ctrl_->setNip(m_DaneOsobyFRA->edNip->Caption());
    ctrl_->setRazem(m_RazemED->GetCurValue());
    ctrl_->setRachunek(m_DaneOsobyFRA->getRachunek());
    ctrl_->setReczny(m_DrChB->Checked());
    if (ctrl_->drukujPrzelewy(m_ListaNalFRA->m_WplCD, m_ListaNalFRA->getKalkKK()) != -1) SetModalResult(ui::mrOk);
}

void T_MakePrzFRM::m_RozKsgWClick(ui::Component*) {
    SetModalResult(ui::mrCancel);
    T_MakePrzRozFRM roz(nullptr);
    roz.setKsg(ctrl_->getKsg());
    roz.setPrzelewyMng(&ctrl_->getPrzelewyMng());
    roz.setPrzelew(&ctrl_->getPrzelew());
    roz.ShowModal();
}

}  // namespace ksiegowy
