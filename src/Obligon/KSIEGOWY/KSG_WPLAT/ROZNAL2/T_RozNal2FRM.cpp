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
constexpr int rozNal2FrmKlawiszDol = 40;
}  // namespace

T_RozNal2FRM::T_RozNal2FRM(ui::Component* owner)
    : ui::Form(owner), ctrl_(std::make_unique<RozNalCtrl>()), commit_(std::make_unique<RozNal2Commit>()) {
    RegisterNumEdit();
    dsFormy.SetDataSet(&fkdict::FormyOBDC::instance().dataSet());
    dsKK.SetDataSet(&ctrl_->getKKDataSet());
    ui::FormBinder b;
    b.member(m_DataKsgWplED, "m_DataKsgWplED")
        .member(m_DataWykWplED, "m_DataWykWplED")
        .member(cbForma, "cbForma")
        .member(m_FormaWplED, "m_FormaWplED")
        .member(m_WplKwotaNE, "m_WplKwotaNE")
        .member(m_KosztyED, "m_KosztyED")
        .member(m_OdsetkiED, "m_OdsetkiED")
        .member(m_NotesTE, "m_NotesTE")
        .member(m_RozKsgBB, "m_RozKsgBB")
        .member(m_PrzelBB, "m_PrzelBB")
        .member(paLista, "paLista")
        .member(m_SumaNalED, "m_SumaNalED")
        .member(m_SumaNaNalED, "m_SumaNaNalED")
        .member(m_KKCB, "m_KKCB")
        .member(m_NaNadplNE, "m_NaNadplNE")
        .member(m_KosztyNE, "m_KosztyNE")
        .member(m_OdsetkiNE, "m_OdsetkiNE")
        .member(m_RazemNE, "m_RazemNE")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .member(bbKalk, "bbKalk")
        .member(m_RozKsgW, "m_RozKsgW")
        .source("dsFormy", &dsFormy)
        .source("dsKK", &dsKK)
        .handler("FormShow", this, &T_RozNal2FRM::FormShow)
        .handler("FormClose", this, &T_RozNal2FRM::FormClose)
        .handler("FormKeyPress", this, &T_RozNal2FRM::FormKeyPress)
        .handler("bbWriteClick", this, &T_RozNal2FRM::bbWriteClick)
        .handler("bbCancelClick", this, &T_RozNal2FRM::bbCancelClick)
        .handler("bbKalkClick", this, &T_RozNal2FRM::bbKalkClick)
        .handler("m_RozKsgBBClick", this, &T_RozNal2FRM::m_RozKsgBBClick)
        .handler("m_PrzelBBClick", this, &T_RozNal2FRM::m_PrzelBBClick)
        .handler("m_RozKsgWClick", this, &T_RozNal2FRM::m_RozKsgWClick)
        .handler("sumujKwoty", this, &T_RozNal2FRM::sumujKwoty)
        .handler("cbFormaCloseUp", this, &T_RozNal2FRM::cbFormaCloseUp)
        .handler("cbFormaKeyDown", this, &T_RozNal2FRM::cbFormaKeyDown)
        .handler("m_DataKsgWplEDChange", this, &T_RozNal2FRM::m_DataKsgWplEDChange);
    ui::LoadForm(*this, velmora_forms::T_RozNal2FRM, b);
    m_KKCB->SetListFieldIndex(1);
    m_ListaNalFRA = new T_ListaNalFRA(this);
    m_ListaNalFRA->SetName("m_ListaNalFRA");
    m_ListaNalFRA->PlaceInto(paLista, ui::Align::Client);
    m_ListaNalFRA->setWierszy(6);
    m_ListaNalFRA->ukryjOdsetki();
    m_ListaNalFRA->setTytul("KWOTA", "Należność główna");
    m_ListaNalFRA->zmienPole("KWWPL", "NA_NAL", "Wpłata na należność");
    m_ListaNalFRA->OnWybCB = [this] { m_ListaNalFRAm_WybCBMouseUp(); };
    m_ListaNalFRA->OnChBox = [this] { m_ListaNalFRAm_ChBoxClick(); };
}

T_RozNal2FRM::~T_RozNal2FRM() {
    if (m_ListaNalFRA) m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
    dsFormy.SetDataSet(nullptr);
    dsKK.SetDataSet(nullptr);
}

void T_RozNal2FRM::setKsg(const konta::TKsiegowanie& ksg) { ctrl_->setKsg(ksg); }

void T_RozNal2FRM::setRata(int rata) { selectRata(rata); }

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
                        [&] {
                            ctrl_->openKK();
                            data::DataSet& kk = ctrl_->getKKDataSet();
                            m_KKCB->RefreshList();
                            kk.First();
                            if (!kk.IsEmpty()) m_KKCB->SetKeyValue(kk.FieldByName("ID_ZOBOW").AsVariant());
                            const bool wiele = kk.RecordCount() > 1;
                            m_KKCB->SetEnabled(wiele);
                            m_KKCB->SetColor(wiele ? ui::clWindow : ui::clInfoBk);
                        });
}

void T_RozNal2FRM::refreshPaTop() {
    mng::guardAsDefault(rozNal2FrmZrodlo, "T_RozNal2FRM::refreshPaTop", "void __fastcall T_RozNalFRM::refreshPaTop(void)", 113,
                        [&] {
                            const konta::TKsiegowanie& k = ctrl_->getKsg();
                            m_DataKsgWplED->SetDate(k.GetDataKsg());
                            m_DataWykWplED->SetDate(k.GetDataWyk());
                            m_NotesTE->SetText(k.GetUwagi());
                            m_FormaWplED->SetText(k.getForma());
                            otworzFormyWplat(*cbForma);
                            cbForma->SetKeyValue(core::Variant(k.getForma()));
                            m_WplKwotaNE->SetCurValue(k.GetKwota());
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

void T_RozNal2FRM::selectRata(int rata) {
    if (!m_ListaNalFRA->m_WplCD.Active()) {
        rataWyb_ = rata;
        return;
    }
    m_ListaNalFRA->selectRata(rata);
    ctrl_->m_WplCDAfterPost(m_ListaNalFRA->m_WplCD);
    refreshKwoty();
    rataWyb_ = -1;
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
                            konta::TKsiegowanie kopia = ctrl_->getKsg();
                            if (nadplata > core::Currency()) {
                                kopia.SetKwota(nadplata);
                                data::DataSet& kk = ctrl_->getKKDataSet();
                                kopia.setIdKK(konta::TIdKK(kk.FieldByName("ID_ZOBOW").AsInteger(),
                                                           kk.FieldByName("ID_KONTA_K").AsInteger()));
                            } else {
                                kopia.SetKwota(core::Currency());
                            }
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

void T_RozNal2FRM::m_RozKsgWClick(ui::Component*) {
    Close();
    otworzWizard(selektor, ctrl_->getKsg());
}

void T_RozNal2FRM::bbKalkClick(ui::Component*) {
    ctrl_->showKalk(m_WplKwotaNE->GetCurValue(), m_DataKsgWplED->Date(), m_DataWykWplED->Date());
}

void T_RozNal2FRM::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void T_RozNal2FRM::cbFormaCloseUp(ui::Component*) {
    const core::Variant k = cbForma->KeyValue();
    if (!k.isNull()) ctrl_->setFormaWpl(k.toString());
}

void T_RozNal2FRM::cbFormaKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key == rozNal2FrmKlawiszDol) cbForma->DropDown();
}

void T_RozNal2FRM::m_DataKsgWplEDChange(ui::Component*) {
    ctrl_->setDataKsg(m_DataKsgWplED->Date());
    m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
}

void T_RozNal2FRM::m_ListaNalFRAm_WybCBMouseUp() {
    mng::guardAsDefault(rozNal2FrmZrodlo, "T_RozNal2FRM::m_ListaNalFRAm_WybCBMouseUp",
                        "void __fastcall T_RozNalFRM::m_ListaNalFRAm_WybCBMouseUp(TObject *Sender, TMouseButton Button, "
                        "TShiftState Shift, int X, int Y)",
                        175, [&] {
                            bbWrite->SetEnabled(false);
                            ctrl_->m_WplCDAfterPost(m_ListaNalFRA->m_WplCD);
                            refreshKwoty();
                        });
}

void T_RozNal2FRM::m_ListaNalFRAm_ChBoxClick() {
    m_ListaNalFRA->m_ChBoxClick();
    bbWrite->SetEnabled(false);
}

void T_RozNal2FRM::FormShow(ui::Component*) {
    if (otworzFormyWplat(*cbForma)) cbForma->SetKeyValue(core::Variant(ctrl_->getKsg().getForma()));
    if (ctrl_->getKsg().GetKwota().isZero() && m_WplKwotaNE->CanFocus())
        m_WplKwotaNE->SetFocus();
    else if (ctrl_->getDoZaplaty().isZero() && m_RozKsgBB->CanFocus())
        m_RozKsgBB->SetFocus();
    else if (bbWrite->CanFocus())
        bbWrite->SetFocus();
}

void T_RozNal2FRM::FormClose(ui::Component*, ui::CloseAction&) {
    mng::guardAsDefault(rozNal2FrmZrodlo, "T_RozNal2FRM::FormClose",
                        "void __fastcall T_RozNalFRM::FormClose(TObject *Sender, TCloseAction &Action)", 201, [&] {
                            m_ListaNalFRA->zamknijTabele();
                        });
}

void T_RozNal2FRM::FormKeyPress(ui::Component*, char32_t& key) {
    mng::guardAsDefault(
        rozNal2FrmZrodlo, "T_RozNal2FRM::FormKeyPress",
        "void __fastcall T_RozNalFRM::FormKeyPress(TObject *Sender, wchar_t &Key)", 246, [&] {
            data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
            if (key == U'\r') {
                key = 0;
                m_ListaNalFRA->enterWOknie(*this, m_NotesTE, m_RozKsgBB);
            } else if (key == U' ' && t.Active() && !t.IsEmpty() && t.State() == data::DataSetState::dsBrowse) {
                m_ListaNalFRA->przelaczWybor();
            }
        });
}

}  // namespace ksiegowy

namespace ksiegowy {

void instalujRozNal2() {
    oknaMetod().rozNal2 = [] { return std::make_unique<OknoRozNal2>(); };
}

}  // namespace ksiegowy
