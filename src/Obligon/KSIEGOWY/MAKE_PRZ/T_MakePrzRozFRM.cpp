#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzRozFRM.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzRozCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_DaneOsobyFRA.h"
#include "components/NumEdit.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_MakePrzRozFRM);

namespace ksiegowy {

T_MakePrzRozFRM::T_MakePrzRozFRM(ui::Component* owner) : ui::Form(owner), ctrl_(std::make_unique<MakePrzRozCtrl>()) {
    ui::FormBinder b;
    b.member(paOsoba, "paOsoba")
        .member(paLista, "paLista")
        .member(m_SumaNalED, "m_SumaNalED")
        .member(m_SumaOdsED, "m_SumaOdsED")
        .member(m_SumaRazemED, "m_SumaRazemED")
        .member(m_SumaKwWplED, "m_SumaKwWplED")
        .member(m_RazemED, "m_RazemED")
        .member(m_RazemWplNE, "m_RazemWplNE")
        .member(m_RozNalNE, "m_RozNalNE")
        .member(m_KosztyED, "m_KosztyED")
        .member(m_RozKsgBB, "m_RozKsgBB")
        .member(m_DrChB, "m_DrChB")
        .member(bbWrite, "bbWrite")
        .member(bbKalk, "bbKalk")
        .member(bbCancel, "bbCancel")
        .handler("bbWriteClick", this, &T_MakePrzRozFRM::bbWriteClick)
        .handler("bbKalkClick", this, &T_MakePrzRozFRM::bbKalkClick)
        .handler("bbCancelClick", this, &T_MakePrzRozFRM::bbCancelClick)
        .handler("m_KosztyEDChange", this, &T_MakePrzRozFRM::m_KosztyEDChange)
        .handler("m_RozKsgBBClick", this, &T_MakePrzRozFRM::m_RozKsgBBClick)
        .handler("FormActivate", this, &T_MakePrzRozFRM::FormActivate)
        .handler("FormClose", this, &T_MakePrzRozFRM::FormClose);
    ui::LoadForm(*this, velmora_forms::T_MakePrzRozFRM, b);
    m_DaneOsobyFRA = new T_DaneOsobyFRA(this);
    m_DaneOsobyFRA->SetName("m_DaneOsobyFRA");
    m_DaneOsobyFRA->PlaceInto(paOsoba, ui::Align::Client);
    m_ListaNalFRA = new T_ListaNalFRA(this);
    m_ListaNalFRA->SetName("m_ListaNalFRA");
    m_ListaNalFRA->PlaceInto(paLista, ui::Align::Client);
    m_ListaNalFRA->OnWybCB = [this] { m_ListaNalFRAm_WybCBMouseUp(); };
}

T_MakePrzRozFRM::~T_MakePrzRozFRM() {
    if (m_ListaNalFRA) m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
}

void T_MakePrzRozFRM::setKsg(const konta::TKsiegowanie& ksg) { ctrl_->setKsg(ksg); }
void T_MakePrzRozFRM::setPrzelewyMng(PrzelewyDruk* mng) { ctrl_->setPrzelewyMng(mng); }
void T_MakePrzRozFRM::setPrzelew(przelewy::TPrzelew* p) { ctrl_->setPrzelew(p); }

void T_MakePrzRozFRM::przygotuj() {
    mng::guardAsDefault("Obligon\\KSIEGOWY\\MAKE_PRZ\\MakePrzRozFRM", "T_MakePrzRozFRM::ShowModal",
                        "int __fastcall T_MakePrzRozFRM::ShowModal(void)", __LINE__, [&] {
                            data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
                            m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
                            m_DaneOsobyFRA->setKsg(ctrl_->getKsg());
                            ctrl_->m_WplCDAfterPost(t);
                            t.AfterPost = [this](data::DataSet& ds) { ctrl_->m_WplCDAfterPost(ds); };
                            ctrl_->setKoszty(kosztyUpomnien() ? kosztyUpomnien()() : core::Currency());
                            t.First();
                            showSumy();
                        });
}

int T_MakePrzRozFRM::ShowModal() {
    przygotuj();
    return ui::Form::ShowModal();
}

void T_MakePrzRozFRM::showSumy() {
    pokazuje_ = true;
    m_SumaOdsED->SetCurValue(ctrl_->getOds());
    m_SumaNalED->SetCurValue(ctrl_->getNal());
    m_SumaKwWplED->SetCurValue(ctrl_->getSumaKwWpl());
    m_SumaRazemED->SetCurValue(ctrl_->getSumaRazem());
    m_RazemWplNE->SetCurValue(ctrl_->getRazemWpl());
    m_RazemED->SetCurValue(ctrl_->getRazem());
    m_KosztyED->SetCurValue(ctrl_->getKoszty());
    pokazuje_ = false;
}

void T_MakePrzRozFRM::rozksieguj(bool ostrzegaj) {
    ctrl_->setKoszty(m_KosztyED->GetCurValue());
    ctrl_->setDoRozks(m_RozNalNE->GetCurValue());
    ctrl_->rozksieguj(m_ListaNalFRA->m_WplCD);
    showSumy();
    auto wlaczDrukuj = [this] {
        bbWrite->SetEnabled(true);
        if (Visible() && bbWrite->CanFocus()) bbWrite->SetFocus();
    };
    if (!m_RazemED->GetCurValue().isZero() && !m_RozNalNE->GetCurValue().isZero()) wlaczDrukuj();
    m_ListaNalFRA->m_WplCD.First();
    if (m_RozNalNE->GetCurValue() > m_RazemED->GetCurValue()) {
        if (ostrzegaj)
            mng::showWarning("Kwota wpłaty przekracza kwotę należności!\nNadpłata zostanie zaksięgowana jako zaliczka "
                             "na podane poniżej zobowiązanie.",
                             "OSTRZEŻENIE");
        wlaczDrukuj();
    }
}

void T_MakePrzRozFRM::m_RozKsgBBClick(ui::Component*) { rozksieguj(true); }

void T_MakePrzRozFRM::m_KosztyEDChange(ui::Component*) {
    if (pokazuje_) return;
    m_RazemED->SetCurValue(m_SumaNalED->GetCurValue() + m_SumaOdsED->GetCurValue() + m_KosztyED->GetCurValue());
    ctrl_->setKoszty(m_KosztyED->GetCurValue());
}

void T_MakePrzRozFRM::m_ListaNalFRAm_WybCBMouseUp() {
    m_ListaNalFRA->m_WybCBMouseUp();
    showSumy();
}

void T_MakePrzRozFRM::FormActivate(ui::Component*) {
    if (m_RozNalNE->CanFocus()) m_RozNalNE->SetFocus();
}

void T_MakePrzRozFRM::FormClose(ui::Component*, ui::CloseAction&) {
    m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
    m_ListaNalFRA->m_WplCD.Close();
    m_DaneOsobyFRA->close();
}

void T_MakePrzRozFRM::bbKalkClick(ui::Component*) { ctrl_->showKalk(); }

void T_MakePrzRozFRM::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void T_MakePrzRozFRM::bbWriteClick(ui::Component*) {
    ctrl_->setNazwa(m_DaneOsobyFRA->edNazwa->Caption() + " " + m_DaneOsobyFRA->edAdres->Caption());
    ctrl_->setNip(m_DaneOsobyFRA->edNip->Caption());
    ctrl_->setRazem(m_RazemWplNE->GetCurValue());
    ctrl_->setRachunek(m_DaneOsobyFRA->getRachunek());
    ctrl_->setReczny(m_DrChB->Checked());
    if (ctrl_->drukujPrzelewy(m_ListaNalFRA->m_WplCD, m_ListaNalFRA->getKalkKK()) != -1) SetModalResult(ui::mrOk);
}

}  // namespace ksiegowy
