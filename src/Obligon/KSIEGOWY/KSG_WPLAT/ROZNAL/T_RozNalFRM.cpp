#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/T_RozNalFRM.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCommit.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCtrl.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "konta/KalkOdsetekKsg.h"
#include "konta/TKonto.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_RozNalFRM);

namespace ksiegowy {

namespace {
const char* const rozNalFrmZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ROZNAL\\RozNalFRM";
}  // namespace

void otworzWizard(const std::function<void(const konta::TKsiegowanie&, char)>& selektor,
                  const konta::TKsiegowanie& ksg) {
    if (selektor) {
        selektor(ksg, 'S');
        return;
    }
    // The wizard's way through the selector uses none of its account data.
    konta::TKonto konto;
    kalk::KalkOdsetekKsg odsetki;
    RozKsgW(konto, odsetki).rozksieguj(ksg, 'S');
}

bool otworzFormyWplat(ui::DBLookupComboBox& cb) {
    fkdict::FormyOBDC& formy = fkdict::FormyOBDC::instance();
    if (formy.dataSet().Active()) return false;
    formy.open();
    cb.RefreshList();
    return true;
}

T_RozNalFRM::T_RozNalFRM(ui::Component* owner)
    : RozNalBaza(owner, rozNalFrmZrodlo, "T_RozNalFRM"), commit_(std::make_unique<RozNalCommit>()) {
    ui::FormBinder b;
    wiazWspolne(b);
    b.member(m_RozNalNE, "m_RozNalNE")
        .member(m_SumaOdsED, "m_SumaOdsED")
        .member(m_SumaRazemED, "m_SumaRazemED")
        .member(m_SumaKwWplED, "m_SumaKwWplED")
        .member(m_RazemED, "m_RazemED")
        .member(m_RazemWplNE, "m_RazemWplNE")
        .member(m_NaNalNE, "m_NaNalNE")
        .member(m_NaOdsNE, "m_NaOdsNE")
        .member(m_NaKosNE, "m_NaKosNE")
        .handler("m_RozKsgBBClick", this, &T_RozNalFRM::m_RozKsgBBClick)
        .handler("bbWriteClick", this, &T_RozNalFRM::bbWriteClick)
        .handler("m_DataWykWplEDChange", this, &T_RozNalFRM::m_DataWykWplEDChange)
        .handler("m_KosztyEDChange", this, &T_RozNalFRM::m_KosztyEDChange)
        .handler("m_RozNalNEChange", this, &T_RozNalFRM::m_RozNalNEChange)
        .handler("m_NaNalNEChange", this, &T_RozNalFRM::m_NaNalNEChange);
    ui::LoadForm(*this, velmora_forms::T_RozNalFRM, b);
    wstawListe(m_RozNalNE);
    m_ListaNalFRA->setTytul("KWWPL", "Kwota wpłaty");
    m_ListaNalFRA->OnOdsPerc = [this] { m_ListaNalFRAm_OdsPercCBCloseUp(); };
    SetActiveControl(m_DataKsgWplED);
}

T_RozNalFRM::~T_RozNalFRM() = default;

bool T_RozNalFRM::bezKwoty() const { return m_RozNalNE->GetCurValue().isZero(); }

int T_RozNalFRM::ShowModal() {
    return mng::guardAsDefault(rozNalFrmZrodlo, "T_RozNalFRM::ShowModal", "int __fastcall T_RozNalFRM::ShowModal()", 74,
                               [&] {
                                   wypelnijKK();
                                   data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
                                   m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
                                   m_NotesTE->SetText(ctrl_->getKsg().GetUwagi());
                                   refreshPaTop();
                                   przelicz();
                                   t.AfterPost = [this](data::DataSet& ds) { ctrl_->m_WplCDAfterPost(ds); };
                                   ctrl_->setKoszty(kosztyUpomnien() ? kosztyUpomnien()() : core::Currency());
                                   refreshKwoty();
                                   if (rataWyb_ > 0) selectRata(rataWyb_);
                                   m_RozNalNE->SetCurValue(ctrl_->getKwota());
                                   rozksieguj(false);
                                   if (t.IsEmpty()) return 0;
                                   return ui::Form::ShowModal();
                               });
}

void T_RozNalFRM::refreshKwoty() {
    mng::guardAsDefault(rozNalFrmZrodlo, "T_RozNalFRM::refreshKwoty", "void __fastcall T_RozNalFRM::refreshKwoty(void)", 154,
                        [&] {
                            m_SumaOdsED->SetCurValue(ctrl_->getSumaOdsetki());
                            m_SumaNalED->SetCurValue(ctrl_->getSumaKwota());
                            m_SumaKwWplED->SetCurValue(ctrl_->getSumaKwWpl());
                            m_SumaRazemED->SetCurValue(ctrl_->getSumaRazem());
                            m_RazemWplNE->SetCurValue(ctrl_->getRazemWpl());
                            m_RazemED->SetCurValue(ctrl_->getDoZaplaty());
                            m_KosztyED->SetCurValue(ctrl_->getKoszty());
                            m_NaOdsNE->SetCurValue(ctrl_->getSumaOdsr());
                            m_NaNalNE->SetCurValue(ctrl_->getSumaNalr());
                            m_NaKosNE->SetCurValue(m_KosztyED->GetCurValue());
                        });
}

void T_RozNalFRM::refreshPaTop() {
    mng::guardAsDefault(rozNalFrmZrodlo, "T_RozNalFRM::refreshPaTop", "void __fastcall T_RozNalFRM::refreshPaTop(void)", 113,
                        [&] { pokazNaglowek(); });
}

void T_RozNalFRM::wlaczKsieguj() {
    bbWrite->SetEnabled(true);
    if (Visible() && bbWrite->CanFocus()) bbWrite->SetFocus();
}

void T_RozNalFRM::rozksieguj(bool ostrzezenie) {
    ctrl_->setKoszty(m_KosztyED->GetCurValue());
    ctrl_->setKwotaWpl(m_RozNalNE->GetCurValue());
    ctrl_->rozksieguj(m_ListaNalFRA->m_WplCD);
    refreshKwoty();
    const core::Currency razem = m_RazemED->GetCurValue();
    const core::Currency kwota = m_RozNalNE->GetCurValue();
    if (!razem.isZero() && !kwota.isZero()) wlaczKsieguj();
    m_ListaNalFRA->m_WplCD.First();
    if (kwota > razem) {
        if (ostrzezenie)
            mng::showWarning("Kwota wpłaty przekracza kwotę należności!\nNadpłata zostanie zaksięgowana jako zaliczka na "
                             "podane poniżej zobowiązanie.",
                             "OSTRZEŻENIE");
        m_NaNadplNE->SetCurValue(kwota - razem);
        wlaczKsieguj();
    }
}

void T_RozNalFRM::m_RozKsgBBClick(ui::Component*) { rozksieguj(true); }

void T_RozNalFRM::bbWriteClick(ui::Component*) {
    mng::guardAsDefault(rozNalFrmZrodlo, "T_RozNalFRM::bbWriteClick",
                        "void __fastcall T_RozNalFRM::bbWriteClick(TObject *Sender)", 287, [&] {
                            // Interest or costs raised past what the split left would post
                            // more than the payment.
                            if (!podzialZgodny(m_RozNalNE->GetCurValue(), m_NaOdsNE->GetCurValue(),
                                               m_NaKosNE->GetCurValue(), m_NaNalNE->GetCurValue(),
                                               m_NaNadplNE->GetCurValue()))
                                return;
                            commit_->setSumaNal(ctrl_->getSumaKwota());
                            commit_->setSumaNaNal(ctrl_->getSumaNalr());
                            ctrl_->setNotes(m_NotesTE->Text());
                            commit_->setOdsetki(m_NaOdsNE->GetCurValue());
                            commit_->setKoszty(m_NaKosNE->GetCurValue());
                            const konta::TKsiegowanie naglowek = naglowekZaliczki(m_NaNadplNE->GetCurValue());
                            const int wynik =
                                commit_->commit(naglowek, m_ListaNalFRA->m_WplCD, m_ListaNalFRA->getKalkKK());
                            if (wynik != 0) {
                                SetModalResult(wynik);
                            } else if (commit_->naleznosciZmienione()) {
                                m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
                                przelicz();
                                refreshKwoty();
                                rozksieguj(false);
                            }
                        });
}

void T_RozNalFRM::m_DataWykWplEDChange(ui::Component*) {
    ctrl_->setDataWyk(m_DataWykWplED->Date());
    m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
}

void T_RozNalFRM::m_KosztyEDChange(ui::Component*) { bbWrite->SetEnabled(false); }

void T_RozNalFRM::m_RozNalNEChange(ui::Component*) { bbWrite->SetEnabled(false); }

void T_RozNalFRM::m_NaNalNEChange(ui::Component*) {
    m_NaNadplNE->SetCurValue(m_RozNalNE->GetCurValue() - m_NaNalNE->GetCurValue() - m_NaOdsNE->GetCurValue() -
                             m_NaKosNE->GetCurValue());
}

void T_RozNalFRM::m_ListaNalFRAm_OdsPercCBCloseUp() {
    m_ListaNalFRA->m_OdsPercCBCloseUp();
    m_ListaNalFRAm_ChBoxClick();
    refreshKwoty();
}

}  // namespace ksiegowy

namespace ksiegowy {

void instalujRozNal() {
    oknaMetod().rozNal = [] { return std::make_unique<OknoRozNal>(); };
}

}  // namespace ksiegowy
