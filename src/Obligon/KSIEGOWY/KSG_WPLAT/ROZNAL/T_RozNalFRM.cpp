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
constexpr int rozNalFrmKlawiszDol = 40;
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
    : ui::Form(owner), ctrl_(std::make_unique<RozNalCtrl>()), commit_(std::make_unique<RozNalCommit>()) {
    RegisterNumEdit();
    dsFormy.SetDataSet(&fkdict::FormyOBDC::instance().dataSet());
    dsKK.SetDataSet(&ctrl_->getKKDataSet());
    ui::FormBinder b;
    b.member(m_DataKsgWplED, "m_DataKsgWplED")
        .member(m_DataWykWplED, "m_DataWykWplED")
        .member(cbForma, "cbForma")
        .member(m_FormaWplED, "m_FormaWplED")
        .member(m_RozNalNE, "m_RozNalNE")
        .member(m_KosztyED, "m_KosztyED")
        .member(m_NotesTE, "m_NotesTE")
        .member(m_RozKsgBB, "m_RozKsgBB")
        .member(paLista, "paLista")
        .member(m_SumaNalED, "m_SumaNalED")
        .member(m_SumaOdsED, "m_SumaOdsED")
        .member(m_SumaRazemED, "m_SumaRazemED")
        .member(m_SumaKwWplED, "m_SumaKwWplED")
        .member(m_RazemED, "m_RazemED")
        .member(m_RazemWplNE, "m_RazemWplNE")
        .member(m_NaNalNE, "m_NaNalNE")
        .member(m_NaOdsNE, "m_NaOdsNE")
        .member(m_NaKosNE, "m_NaKosNE")
        .member(m_NaNadplNE, "m_NaNadplNE")
        .member(m_KKCB, "m_KKCB")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .member(bbKalk, "bbKalk")
        .member(m_RozKsgW, "m_RozKsgW")
        .source("dsFormy", &dsFormy)
        .source("dsKK", &dsKK)
        .handler("FormShow", this, &T_RozNalFRM::FormShow)
        .handler("FormClose", this, &T_RozNalFRM::FormClose)
        .handler("FormKeyPress", this, &T_RozNalFRM::FormKeyPress)
        .handler("m_RozKsgBBClick", this, &T_RozNalFRM::m_RozKsgBBClick)
        .handler("bbWriteClick", this, &T_RozNalFRM::bbWriteClick)
        .handler("bbCancelClick", this, &T_RozNalFRM::bbCancelClick)
        .handler("bbKalkClick", this, &T_RozNalFRM::bbKalkClick)
        .handler("m_RozKsgWClick", this, &T_RozNalFRM::m_RozKsgWClick)
        .handler("cbFormaCloseUp", this, &T_RozNalFRM::cbFormaCloseUp)
        .handler("cbFormaKeyDown", this, &T_RozNalFRM::cbFormaKeyDown)
        .handler("m_DataKsgWplEDChange", this, &T_RozNalFRM::m_DataKsgWplEDChange)
        .handler("m_DataWykWplEDChange", this, &T_RozNalFRM::m_DataWykWplEDChange)
        .handler("m_KosztyEDChange", this, &T_RozNalFRM::m_KosztyEDChange)
        .handler("m_RozNalNEChange", this, &T_RozNalFRM::m_RozNalNEChange)
        .handler("m_NaNalNEChange", this, &T_RozNalFRM::m_NaNalNEChange);
    ui::LoadForm(*this, velmora_forms::T_RozNalFRM, b);
    m_KKCB->SetListFieldIndex(1);
    m_ListaNalFRA = new T_ListaNalFRA(this);
    m_ListaNalFRA->SetName("m_ListaNalFRA");
    m_ListaNalFRA->PlaceInto(paLista, ui::Align::Client);
    m_ListaNalFRA->setTytul("KWOTA", "Należność główna");
    m_ListaNalFRA->setTytul("KWWPL", "Kwota wpłaty");
    m_ListaNalFRA->OnWybCB = [this] { m_ListaNalFRAm_WybCBMouseUp(); };
    m_ListaNalFRA->OnChBox = [this] { m_ListaNalFRAm_ChBoxClick(); };
    m_ListaNalFRA->OnOdsPerc = [this] { m_ListaNalFRAm_OdsPercCBCloseUp(); };
    SetActiveControl(m_DataKsgWplED);
}

T_RozNalFRM::~T_RozNalFRM() {
    if (m_ListaNalFRA) m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
    dsFormy.SetDataSet(nullptr);
    dsKK.SetDataSet(nullptr);
}

void T_RozNalFRM::setKsg(const konta::TKsiegowanie& ksg) { ctrl_->setKsg(ksg); }

void T_RozNalFRM::setRata(int rata) { selectRata(rata); }

void T_RozNalFRM::selectRata(int rata) {
    if (!m_ListaNalFRA->m_WplCD.Active()) {
        rataWyb_ = rata;
        return;
    }
    m_ListaNalFRA->selectRata(rata);
    przelicz();
    refreshKwoty();
    rataWyb_ = -1;
}

void T_RozNalFRM::przelicz() { ctrl_->m_WplCDAfterPost(m_ListaNalFRA->m_WplCD); }

int T_RozNalFRM::ShowModal() {
    return mng::guardAsDefault(rozNalFrmZrodlo, "T_RozNalFRM::ShowModal", "int __fastcall T_RozNalFRM::ShowModal()", 74,
                               [&] {
                                   ctrl_->openKK();
                                   data::DataSet& kk = ctrl_->getKKDataSet();
                                   m_KKCB->RefreshList();
                                   kk.First();
                                   if (!kk.IsEmpty()) m_KKCB->SetKeyValue(kk.FieldByName("ID_ZOBOW").AsVariant());
                                   const bool wiele = kk.RecordCount() > 1;
                                   m_KKCB->SetEnabled(wiele);
                                   m_KKCB->SetColor(wiele ? ui::clWindow : ui::clInfoBk);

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
                        [&] {
                            const konta::TKsiegowanie& k = ctrl_->getKsg();
                            m_DataWykWplED->SetDate(k.GetDataWyk());
                            m_DataKsgWplED->SetDate(k.GetDataKsg());
                            m_FormaWplED->SetText(k.getForma());
                            otworzFormyWplat(*cbForma);
                            cbForma->SetKeyValue(core::Variant(k.getForma()));
                        });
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

void T_RozNalFRM::FormShow(ui::Component*) {
    if (otworzFormyWplat(*cbForma)) cbForma->SetKeyValue(core::Variant(ctrl_->getKsg().getForma()));
    if (m_RozNalNE->GetCurValue().isZero() && m_RozNalNE->CanFocus())
        m_RozNalNE->SetFocus();
    else if (ctrl_->getDoZaplaty().isZero() && m_RozKsgBB->CanFocus())
        m_RozKsgBB->SetFocus();
    else if (bbWrite->CanFocus())
        bbWrite->SetFocus();
}

void T_RozNalFRM::FormClose(ui::Component*, ui::CloseAction&) {
    mng::guardAsDefault(rozNalFrmZrodlo, "T_RozNalFRM::FormClose",
                        "void __fastcall T_RozNalFRM::FormClose(TObject *Sender, TCloseAction &Action)", 201, [&] {
                            m_ListaNalFRA->zamknijTabele();
                        });
}

void T_RozNalFRM::FormKeyPress(ui::Component*, char32_t& key) {
    mng::guardAsDefault(
        rozNalFrmZrodlo, "T_RozNalFRM::FormKeyPress", "void __fastcall T_RozNalFRM::FormKeyPress(TObject *Sender, wchar_t &Key)",
        246, [&] {
            data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
            if (key == U'\r') {
                key = 0;
                m_ListaNalFRA->enterWOknie(*this, m_NotesTE, m_RozKsgBB);
            } else if (key == U' ' && t.Active() && !t.IsEmpty() && t.State() == data::DataSetState::dsBrowse) {
                m_ListaNalFRA->przelaczWybor();
            }
        });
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
                            konta::TKsiegowanie naglowek = ctrl_->getKsg();
                            const core::Currency nadplata = m_NaNadplNE->GetCurValue();
                            if (nadplata > core::Currency()) {
                                naglowek.SetKwota(nadplata);
                                data::DataSet& kk = ctrl_->getKKDataSet();
                                naglowek.setIdKK(konta::TIdKK(kk.FieldByName("ID_ZOBOW").AsInteger(),
                                                              kk.FieldByName("ID_KONTA_K").AsInteger()));
                            } else {
                                naglowek.SetKwota(core::Currency());
                            }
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

void T_RozNalFRM::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void T_RozNalFRM::bbKalkClick(ui::Component*) {
    ctrl_->showKalk(m_RozNalNE->GetCurValue(), m_DataKsgWplED->Date(), m_DataWykWplED->Date());
}

void T_RozNalFRM::m_RozKsgWClick(ui::Component*) {
    Close();
    otworzWizard(selektor, ctrl_->getKsg());
}

void T_RozNalFRM::cbFormaCloseUp(ui::Component*) {
    const core::Variant k = cbForma->KeyValue();
    if (!k.isNull()) ctrl_->setFormaWpl(k.toString());
}

void T_RozNalFRM::cbFormaKeyDown(ui::Component*, int& key, ui::ShiftState) {
    if (key == rozNalFrmKlawiszDol) cbForma->DropDown();
}

void T_RozNalFRM::m_DataKsgWplEDChange(ui::Component*) {
    ctrl_->setDataKsg(m_DataKsgWplED->Date());
    m_ListaNalFRA->fillDataSet(ctrl_->getKsg());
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

void T_RozNalFRM::m_ListaNalFRAm_WybCBMouseUp() {
    mng::guardAsDefault(rozNalFrmZrodlo, "T_RozNalFRM::m_ListaNalFRAm_WybCBMouseUp",
                        "void __fastcall T_RozNalFRM::m_ListaNalFRAm_WybCBMouseUp(TObject *Sender, TMouseButton Button, "
                        "TShiftState Shift, int X, int Y)",
                        175, [&] {
                            bbWrite->SetEnabled(false);
                            przelicz();
                            refreshKwoty();
                        });
}

void T_RozNalFRM::m_ListaNalFRAm_ChBoxClick() {
    m_ListaNalFRA->m_ChBoxClick();
    bbWrite->SetEnabled(false);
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
