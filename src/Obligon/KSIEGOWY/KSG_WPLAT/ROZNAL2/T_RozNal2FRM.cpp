#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL2/T_RozNal2FRM.h"

#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalCtrl.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/T_RozNalFRM.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL2/RozNal2Commit.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "konta/FORMYOBDC/FormyOBDC.h"
#include "manager/config/VKException.h"
#include "manager/formatki/TMessageDlg.h"
#include "ui/Button.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_RozNal2FRM);

namespace ksiegowy {

namespace {
const char* const rozNal2FrmZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\ROZNAL\\RozNal2FRM";
}  // namespace

T_RozNal2FRM::T_RozNal2FRM(ui::Component* owner)
    : RozNalBaza(owner, rozNal2FrmZrodlo, "T_RozNal2FRM"), commit_(std::make_unique<RozNal2Commit>()) {
    ui::FormBinder b;
    wiazWspolne(b);
    b.member(m_WplKwotaNE, "m_WplKwotaNE")
        .member(m_OdsetkiED, "m_OdsetkiED")
        .member(m_PrzelBB, "m_PrzelBB")
        .member(m_SumaNaNalED, "m_SumaNaNalED")
        .member(m_KosztyNE, "m_KosztyNE")
        .member(m_OdsetkiNE, "m_OdsetkiNE")
        .member(m_RazemNE, "m_RazemNE")
        .handler("bbWriteClick", this, &T_RozNal2FRM::bbWriteClick)
        .handler("m_RozKsgBBClick", this, &T_RozNal2FRM::m_RozKsgBBClick)
        .handler("m_PrzelBBClick", this, &T_RozNal2FRM::m_PrzelBBClick)
        .handler("sumujKwoty", this, &T_RozNal2FRM::sumujKwoty);
    ui::LoadForm(*this, velmora_forms::T_RozNal2FRM, b);
    wstawListe(m_WplKwotaNE);
    m_ListaNalFRA->setWierszy(6);
    m_ListaNalFRA->ukryjOdsetki();
    m_ListaNalFRA->zmienPole("KWWPL", "NA_NAL", "Wpłata na należność");
}

T_RozNal2FRM::~T_RozNal2FRM() = default;

bool T_RozNal2FRM::bezKwoty() const { return ctrl_->getKsg().GetKwota().isZero(); }

int T_RozNal2FRM::ShowModal() {
    prepare();
    if (m_ListaNalFRA->m_WplCD.IsEmpty()) return 0;
    return ui::Form::ShowModal();
}

void T_RozNal2FRM::prepare() {
    mng::guardAsDefault(rozNal2FrmZrodlo, "T_RozNal2FRM::prepare", "int __fastcall T_RozNalFRM::ShowModal()", 74, [&] {
        prepareKK();
        refreshPaTop();
        refreshLista();
        if (rataWyb_ > 0) selectRata(rataWyb_);
        rozksieguj();
    });
}

void T_RozNal2FRM::prepareKK() {
    mng::guardAsDefault(rozNal2FrmZrodlo, "T_RozNal2FRM::prepareKK", "void __fastcall T_RozNal2FRM::prepareKK(void)", 93,
                        [&] { wypelnijKK(); });
}

void T_RozNal2FRM::refreshPaTop() {
    mng::guardAsDefault(rozNal2FrmZrodlo, "T_RozNal2FRM::refreshPaTop", "void __fastcall T_RozNalFRM::refreshPaTop(void)", 113,
                        [&] {
                            pokazNaglowek();
                            m_NotesTE->SetText(ctrl_->getKsg().GetUwagi());
                            m_WplKwotaNE->SetCurValue(ctrl_->getKsg().GetKwota());
                            refreshKoszty();
                        });
}

void T_RozNal2FRM::refreshKoszty() {
    const core::Currency koszty = kosztyUpomnien() ? kosztyUpomnien()() : core::Currency();
    ctrl_->setKoszty(koszty);
    m_KosztyED->SetCurValue(koszty);
}

void T_RozNal2FRM::refreshLista() {
    data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
    m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
    ctrl_->m_WplCDAfterPost(t);
    t.AfterPost = [this](data::DataSet& ds) { ctrl_->m_WplCDAfterPost(ds); };
}

void T_RozNal2FRM::rozksieguj() {
    ctrl_->setKoszty(m_KosztyED->GetCurValue());
    ctrl_->setKwotaWpl(m_WplKwotaNE->GetCurValue());
    ctrl_->setOdsetki(m_OdsetkiED->GetCurValue());
    ctrl_->rozksieguj(m_ListaNalFRA->m_WplCD);
    m_OdsetkiED->SetCurValue(ctrl_->getSumaOdsr());
    refreshKwoty();
}

void T_RozNal2FRM::refreshKwoty() {
    mng::guardAsDefault(rozNal2FrmZrodlo, "T_RozNal2FRM::refreshKwoty", "void __fastcall T_RozNalFRM::refreshKwoty(void)", 154,
                        [&] {
                            m_SumaNalED->SetCurValue(ctrl_->getSumaKwota());
                            m_SumaNaNalED->SetCurValue(ctrl_->getSumaNaNal());
                        });
}

void T_RozNal2FRM::sumujKwoty(ui::Component*) {
    const core::Currency nadplata =
        m_WplKwotaNE->GetCurValue() - m_KosztyED->GetCurValue() - m_OdsetkiED->GetCurValue() - m_SumaNaNalED->GetCurValue();
    m_NaNadplNE->SetCurValue(nadplata);
    m_RazemNE->SetCurValue(m_KosztyED->GetCurValue() + m_OdsetkiED->GetCurValue() + m_SumaNaNalED->GetCurValue() +
                           nadplata);
    const core::Currency zero;
    m_NaNadplNE->SetFontColor(nadplata > zero ? ui::RGB(0, 128, 0) : nadplata < zero ? ui::clRed : ui::clBlack);
    m_KosztyNE->SetCurValue(m_KosztyED->GetCurValue());
    m_OdsetkiNE->SetCurValue(m_OdsetkiED->GetCurValue());
}

void T_RozNal2FRM::rozksiegujNaNal() {
    const core::Currency reszta = m_WplKwotaNE->GetCurValue() - m_KosztyED->GetCurValue() - m_OdsetkiED->GetCurValue();
    if (reszta < core::Currency())
        mng::showError("Suma odsetek i kosztów przewyższa kwotę wpłaty!\rPrzed rozksięgowaniem nalezy skorygować kwoty "
                       "wpłaty, odsetek i kosztów.",
                       "BŁĄD DANYCH");
    ctrl_->rozksiegujNaNal(m_ListaNalFRA->m_WplCD, reszta);
    refreshKwoty();
    sumujKwoty(nullptr);
}

void T_RozNal2FRM::m_RozKsgBBClick(ui::Component*) {
    rozksiegujNaNal();
    bbWrite->SetEnabled(true);
}

void T_RozNal2FRM::bbWriteClick(ui::Component*) {
    mng::guardAsDefault(rozNal2FrmZrodlo, "T_RozNal2FRM::bbWriteClick",
                        "void __fastcall T_RozNalFRM::bbWriteClick(TObject *Sender)", 287, [&] {
                            const core::Currency nadplata = m_NaNadplNE->GetCurValue();
                            if (!podzialZgodny(m_WplKwotaNE->GetCurValue(), m_OdsetkiED->GetCurValue(),
                                               m_KosztyED->GetCurValue(), m_SumaNaNalED->GetCurValue(), nadplata))
                                return;
                            commit_->setSumaNal(m_SumaNalED->GetCurValue());
                            commit_->setSumaNaNal(m_SumaNaNalED->GetCurValue());
                            commit_->setOdsetki(m_OdsetkiED->GetCurValue());
                            commit_->setKoszty(m_KosztyED->GetCurValue());
                            konta::TKsiegowanie kopia = naglowekZaliczki(nadplata);
                            kopia.SetUwagi(m_NotesTE->Text());
                            const int wynik = commit_->commit(kopia, m_ListaNalFRA->m_WplCD, m_ListaNalFRA->getKalkKK());
                            if (wynik != 0)
                                SetModalResult(wynik);
                            else if (commit_->naleznosciZmienione())
                                refreshLista();
                        });
}

void T_RozNal2FRM::m_PrzelBBClick(ui::Component*) {
    konta::TKsiegowanie kopia = ctrl_->getKsg();
    kopia.SetKwota(m_WplKwotaNE->GetCurValue());
    kopia.SetDataWyk(m_DataWykWplED->Date());
    ctrl_->setKsg(kopia);
    rataWyb_ = 0;
    prepare();
}

}  // namespace ksiegowy

namespace ksiegowy {

void instalujRozNal2() {
    oknaMetod().rozNal2 = [] { return std::make_unique<OknoRozNal2>(); };
}

}  // namespace ksiegowy
