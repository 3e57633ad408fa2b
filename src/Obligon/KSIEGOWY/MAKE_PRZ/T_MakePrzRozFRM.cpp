/*
 * Slip window for an amount typed by the operator and spread over the chosen dues. rozksieguj
 * moves the costs and the amount from the fields to the controller, has the rows distributed,
 * shows the new sums and then decides whether printing is enabled. The base class fills the window
 * and prints, using the total named in the constructor.
 */
#include "Obligon/KSIEGOWY/MAKE_PRZ/T_MakePrzRozFRM.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzRozCtrl.h"
#include "components/NumEdit.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/FormLoader.h"

VELMORA_FORM(T_MakePrzRozFRM);

namespace ksiegowy {

T_MakePrzRozFRM::T_MakePrzRozFRM(ui::Component* owner) : MakePrzOkno(owner, std::make_unique<MakePrzRozCtrl>()) {
    ui::FormBinder b;
    wiazWspolne(b);
    b.member(m_SumaRazemED, "m_SumaRazemED")
        .member(m_SumaKwWplED, "m_SumaKwWplED")
        .member(m_RazemWplNE, "m_RazemWplNE")
        .member(m_RozNalNE, "m_RozNalNE")
        .member(m_RozKsgBB, "m_RozKsgBB")
        .handler("m_RozKsgBBClick", this, &T_MakePrzRozFRM::m_RozKsgBBClick)
        .handler("FormActivate", this, &T_MakePrzRozFRM::FormActivate);
    ui::LoadForm(*this, velmora_forms::T_MakePrzRozFRM, b);
    // The slip is printed for the distributed sums plus costs, not for m_RazemED, which holds the
    // full debt of the chosen rows plus costs.
    wstawRamki(m_RazemWplNE);
}

T_MakePrzRozFRM::~T_MakePrzRozFRM() = default;

// The cast holds because the constructor passes a MakePrzRozCtrl to the base class.
MakePrzRozCtrl& T_MakePrzRozFRM::ctrl() { return static_cast<MakePrzRozCtrl&>(*ctrl_); }

void T_MakePrzRozFRM::setPrzelewyMng(PrzelewyDruk* mng) { ctrl_->setPrzelewyMng(mng); }
void T_MakePrzRozFRM::setPrzelew(przelewy::TPrzelew* p) { ctrl_->setPrzelew(p); }

void T_MakePrzRozFRM::przygotuj() {
    wypelnij("Obligon\\KSIEGOWY\\MAKE_PRZ\\MakePrzRozFRM", "T_MakePrzRozFRM::ShowModal",
             "int __fastcall T_MakePrzRozFRM::ShowModal(void)", __LINE__);
}

void T_MakePrzRozFRM::showSumy() {
    MakePrzRozCtrl& c = ctrl();
    pokazuje_ = true;
    m_SumaOdsED->SetCurValue(c.getOds());
    m_SumaNalED->SetCurValue(c.getNal());
    m_SumaKwWplED->SetCurValue(c.getSumaKwWpl());
    m_SumaRazemED->SetCurValue(c.getSumaRazem());
    m_RazemWplNE->SetCurValue(c.getRazemWpl());
    m_RazemED->SetCurValue(c.getRazem());
    m_KosztyED->SetCurValue(c.getKoszty());
    pokazuje_ = false;
}

void T_MakePrzRozFRM::rozksieguj(bool ostrzegaj) {
    MakePrzRozCtrl& c = ctrl();
    // Both values must be set before the distribution, which starts from the amount less the
    // costs.
    c.setKoszty(m_KosztyED->GetCurValue());
    c.setDoRozks(m_RozNalNE->GetCurValue());
    c.rozksieguj(m_ListaNalFRA->m_WplCD);
    showSumy();
    auto wlaczDrukuj = [this] {
        bbWrite->SetEnabled(true);
        // Focus moves only in a visible window whose button can accept it, so rozksieguj can also
        // be called before the window is shown.
        if (Visible() && bbWrite->CanFocus()) bbWrite->SetFocus();
    };
    if (!m_RazemED->GetCurValue().isZero() && !m_RozNalNE->GetCurValue().isZero()) wlaczDrukuj();
    m_ListaNalFRA->m_WplCD.First();
    // Compared after showSumy, so the total covers the rows still chosen after the distribution.
    // An amount of 500 against dues of 330 and costs of 20 exceeds 350 and warns if ostrzegaj is
    // set; printing is enabled with or without the warning.
    if (m_RozNalNE->GetCurValue() > m_RazemED->GetCurValue()) {
        if (ostrzegaj)
            mng::showWarning("Kwota wpłaty przekracza kwotę należności!\nNadpłata zostanie zaksięgowana jako zaliczka "
                             "na podane poniżej zobowiązanie.",
                             "OSTRZEŻENIE");
        wlaczDrukuj();
    }
}

void T_MakePrzRozFRM::m_RozKsgBBClick(ui::Component*) { rozksieguj(true); }

void T_MakePrzRozFRM::FormActivate(ui::Component*) {
    if (m_RozNalNE->CanFocus()) m_RozNalNE->SetFocus();
}

}  // namespace ksiegowy
