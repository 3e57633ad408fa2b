/*
 * Slip window for chosen dues paid in full, where the printed total is principal, interest and
 * costs together. The base class does the filling and printing; this class shows the controller's
 * sums, follows changes in the list's interest choice and can hand the same account over to the
 * window that distributes an amount.
 */
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzFRM.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzCtrl.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzRozFRM.h"
#include "components/NumEdit.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_MakePrzFRM);

namespace ksiegowy {

T_MakePrzFRM::T_MakePrzFRM(ui::Component* owner) : MakePrzOkno(owner, std::make_unique<MakePrzCtrl>()) {
    ui::FormBinder b;
    wiazWspolne(b);
    b.member(m_RozKsgW, "m_RozKsgW")
        .handler("setRazem", this, &T_MakePrzFRM::setRazem)
        .handler("m_RozKsgWClick", this, &T_MakePrzFRM::m_RozKsgWClick);
    ui::LoadForm(*this, velmora_forms::T_MakePrzFRM, b);
    wstawRamki(m_RazemED);
    // KWWPL holds a distributed amount, and this window distributes none.
    m_ListaNalFRA->ukryjKolumne("KWWPL");
    m_ListaNalFRA->OnOdsPerc = [this] { m_ListaNalFRAm_OdsPercCBCloseUp(); };
}

T_MakePrzFRM::~T_MakePrzFRM() = default;

void T_MakePrzFRM::przygotuj() {
    wypelnij("Obligon\\KSIEGOWY\\MAKE_PRZ\\MakePrzFRM", "T_MakePrzFRM::ShowModal",
             "int __fastcall T_MakePrzFRM::ShowModal(void)", __LINE__);
}

void T_MakePrzFRM::showSumy() {
    pokazuje_ = true;
    m_KosztyED->SetCurValue(ctrl_->getKoszty());
    m_SumaNalED->SetCurValue(ctrl_->getNal());
    m_SumaOdsED->SetCurValue(ctrl_->getOds());
    m_RazemED->SetCurValue(ctrl_->getRazem());
    pokazuje_ = false;
}

void T_MakePrzFRM::setRazem(ui::Component*) { sumujRazem(); }

void T_MakePrzFRM::m_ListaNalFRAm_OdsPercCBCloseUp() {
    // The frame applies the choice first, so that showSumy reads sums that already include it.
    m_ListaNalFRA->m_OdsPercCBCloseUp();
    showSumy();
}

void T_MakePrzFRM::m_RozKsgWClick(ui::Component*) {
    SetModalResult(ui::mrCancel);
    T_MakePrzRozFRM roz(nullptr);
    roz.setKsg(ctrl_->getKsg());
    // The manager and the order stay owned by this window's controller. Lending pointers works
    // because roz is a local object and is gone before that controller.
    roz.setPrzelewyMng(&ctrl_->getPrzelewyMng());
    roz.setPrzelew(&ctrl_->getPrzelew());
    roz.ShowModal();
}

}  // namespace ksiegowy
