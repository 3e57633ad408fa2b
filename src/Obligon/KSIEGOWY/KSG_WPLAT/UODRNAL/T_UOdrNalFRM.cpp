#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/T_UOdrNalFRM.h"

#include <string>

#include "core/Convert.h"
#include "Obligon/KSIEGOWY/FRAMES/LISTANAL/T_ListaNalFRA.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/UODRNAL/UOdrNalCommit.h"
#include "components/NumEdit.h"
#include "data/Field.h"
#include "konta/BIEZACEOBDC/BiezaceOBDC.h"
#include "konta/SLOWPODC/SlowPO.h"
#include "konta/SLZOBDC/SlZob.h"
#include "manager/config/VKException.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DateTimePicker.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(T_UOdrNalFRM);

namespace ksiegowy {

namespace {

const char* const uOdrNalFrmZrodlo = "Obligon\\KSIEGOWY\\KSG_WPLAT\\UODRNAL\\UOdrNalFRM";

// NAZWA of the dictionary row whose key field holds the value; empty when none.
std::string uOdrNalNazwa(data::DataSet& slownik, const char* klucz, const core::Variant& wartosc) {
    if (!slownik.Active() || wartosc.isNull()) return {};
    const data::Bookmark poz = slownik.GetBookmark();
    std::string nazwa;
    if (slownik.Locate(klucz, wartosc)) nazwa = slownik.FieldByName("NAZWA").AsString();
    if (poz.valid()) slownik.GotoBookmark(poz);
    return nazwa;
}

}  // namespace

T_UOdrNalFRM::T_UOdrNalFRM(ui::Component* owner) : ui::Form(owner) {
    fkdict::SlowPO::instance().open();
    fkdict::BiezaceOBDC::instance().open();
    dsSlowPO1.SetDataSet(&fkdict::SlowPO::instance().dataSet());
    dsSlowPO2.SetDataSet(&fkdict::SlowPO::instance().dataSet());
    m_OdrCD.AddField("NAZ_ZOBOW", data::FieldType::ftString, 50, data::FieldKind::fkCalculated);
    m_OdrCD.AddField("KONTO_KSG", data::FieldType::ftString, 40, data::FieldKind::fkCalculated);
    m_OdrCD.AddField("NAZ_BIEZACE", data::FieldType::ftString, 40, data::FieldKind::fkCalculated);
    m_OdrCD.AddField("NAZ_RODZAJ_PO", data::FieldType::ftString, 40, data::FieldKind::fkCalculated);
    m_OdrCD.OnCalcFields = [this](data::DataSet& ds) { m_OdrCDCalcFields(ds); };
    UOdrNalCommit::utworzPrzypisy(m_OdrCD);
    m_OdrDS.SetDataSet(&m_OdrCD);
    ui::FormBinder b;
    b.member(m_DataKsgWplED, "m_DataKsgWplED")
        .member(m_TypCB, "m_TypCB")
        .member(m_RodzajOdpUmCB, "m_RodzajOdpUmCB")
        .member(m_RodzajPrzCB, "m_RodzajPrzCB")
        .member(paLista, "paLista")
        .member(m_SumaNalED, "m_SumaNalED")
        .member(m_OdrGR, "m_OdrGR")
        .member(m_DodajBB, "m_DodajBB")
        .member(m_EdytujBB, "m_EdytujBB")
        .member(m_UsunBB, "m_UsunBB")
        .member(m_SumaNal2ED, "m_SumaNal2ED")
        .member(bbWrite, "bbWrite")
        .member(bbCancel, "bbCancel")
        .source("m_OdrDS", &m_OdrDS)
        .source("dsSlowPO1", &dsSlowPO1)
        .source("dsSlowPO2", &dsSlowPO2)
        .handler("FormActivate", this, &T_UOdrNalFRM::FormActivate)
        .handler("FormClose", this, &T_UOdrNalFRM::FormClose)
        .handler("FormKeyPress", this, &T_UOdrNalFRM::FormKeyPress)
        .handler("bbCancelClick", this, &T_UOdrNalFRM::bbCancelClick)
        .handler("RodzajKeyDown", this, &T_UOdrNalFRM::RodzajKeyDown);
    ui::LoadForm(*this, velmora_forms::T_UOdrNalFRM, b);
    m_ListaNalFRA = new T_ListaNalFRA(this);
    m_ListaNalFRA->SetName("m_ListaNalFRA");
    m_ListaNalFRA->PlaceInto(paLista, ui::Align::Client);
    m_ListaNalFRA->ukryjOdsetki();
    m_ListaNalFRA->ukryjKolumne("KWWPL");
    m_ListaNalFRA->setWierszy(6);
    // "Edytuj" and "Usuń" only while there is a new charge.
    m_OdrDS.OnDataChange = [this](data::DataSource&, data::Field*) {
        const bool sa = m_OdrCD.Active() && !m_OdrCD.IsEmpty();
        m_EdytujBB->SetEnabled(sa);
        m_UsunBB->SetEnabled(sa);
    };
}

T_UOdrNalFRM::~T_UOdrNalFRM() {
    if (m_ListaNalFRA) m_ListaNalFRA->m_WplCD.AfterPost = nullptr;
    m_OdrCD.AfterPost = nullptr;
    m_OdrCD.AfterDelete = nullptr;
    m_OdrDS.OnDataChange = nullptr;
    m_OdrDS.SetDataSet(nullptr);
    dsSlowPO1.SetDataSet(nullptr);
    dsSlowPO2.SetDataSet(nullptr);
}

void T_UOdrNalFRM::setDataKsg(core::TDateTime d) { m_DataKsgWplED->SetDate(d); }
core::TDateTime T_UOdrNalFRM::getDataKsg() const { return m_DataKsgWplED->Date(); }
void T_UOdrNalFRM::setTyp(char litera) { m_TypCB->SetItemIndex(litera == 'M' ? 1 : 0); }
char T_UOdrNalFRM::getTyp() const { return m_TypCB->ItemIndex() == 1 ? 'M' : 'O'; }
void T_UOdrNalFRM::setRodzajOdpUm(int rodzaj) { m_RodzajOdpUmCB->SetKeyValue(core::Variant(rodzaj)); }
int T_UOdrNalFRM::getRodzajOdpUm() const { return m_RodzajOdpUmCB->KeyValueInt(); }
void T_UOdrNalFRM::setRodzajPrz(int rodzaj) { m_RodzajPrzCB->SetKeyValue(core::Variant(rodzaj)); }
int T_UOdrNalFRM::getRodzajPrz() const { return m_RodzajPrzCB->KeyValueInt(); }
void T_UOdrNalFRM::setSumaNal(core::Currency suma) { m_SumaNalED->SetCurValue(suma); }
core::Currency T_UOdrNalFRM::getSumaNal() const { return m_SumaNalED->GetCurValue(); }
void T_UOdrNalFRM::setSumaNal2(core::Currency suma) { m_SumaNal2ED->SetCurValue(suma); }
core::Currency T_UOdrNalFRM::getSumaNal2() const { return m_SumaNal2ED->GetCurValue(); }

void T_UOdrNalFRM::FormActivate(ui::Component*) {
    // New dictionary rows become visible.
    fkdict::SlowPO::instance().open();
    m_RodzajOdpUmCB->RefreshList();
    m_RodzajPrzCB->RefreshList();
    if (m_ListaNalFRA->m_WplGR->CanFocus()) m_ListaNalFRA->m_WplGR->SetFocus();
}

void T_UOdrNalFRM::FormClose(ui::Component*, ui::CloseAction&) {
    mng::guardAsDefault(uOdrNalFrmZrodlo, "T_UOdrNalFRM::FormClose",
                        "void __fastcall T_UOdrNalFRM::FormClose(TObject *Sender,                                    "
                        "      TCloseAction &Action)",
                        134, [&] {
                            m_ListaNalFRA->zamknijTabele();
                        });
}

void T_UOdrNalFRM::FormKeyPress(ui::Component*, char32_t& key) {
    mng::guardAsDefault(uOdrNalFrmZrodlo, "T_UOdrNalFRM::FormKeyPress",
                        "void __fastcall T_UOdrNalFRM::FormKeyPress(TObject *Sender, wchar_t &Key)", 175, [&] {
                            data::ClientDataSet& t = m_ListaNalFRA->m_WplCD;
                            if (key == U'\r') {
                                key = 0;
                                m_ListaNalFRA->enterWOknie(*this, nullptr, bbWrite);
                            } else if (key == U' ' && m_ListaNalFRA->m_WplGR->Focused() && t.Active() && !t.IsEmpty()) {
                                key = 0;
                                m_ListaNalFRA->przelaczWybor();
                            }
                        });
}

void T_UOdrNalFRM::bbCancelClick(ui::Component*) { SetModalResult(ui::mrCancel); }

void T_UOdrNalFRM::RodzajKeyDown(ui::Component* sender, int& key, ui::ShiftState) {
    auto* cb = dynamic_cast<ui::DBLookupComboBox*>(sender);
    if (!cb) return;
    if (key == ui::VK_DELETE)
        cb->SetKeyValue(core::Variant(-1));
    else if (key == ui::VK_DOWN && !cb->ListVisible())
        cb->DropDown();
}

void T_UOdrNalFRM::m_OdrCDCalcFields(data::DataSet& ds) {
    const int zob = ds.FieldByName("ID_ZOBOW").AsInteger();
    ds.FieldByName("KONTO_KSG").SetAsString(core::IntToStr(zob) + "-" +
                                            core::IntToStr(ds.FieldByName("ID_KONTA_K").AsInteger()));
    ds.FieldByName("NAZ_ZOBOW").SetAsString(zob > 0 ? fkdict::SlZob::instance().getFullName(zob, " ") : std::string());
    ds.FieldByName("NAZ_RODZAJ_PO")
        .SetAsString(uOdrNalNazwa(fkdict::SlowPO::instance().dataSet(), "RODZAJ_PO", ds.FieldByName("RODZAJ_PO").Value()));
    ds.FieldByName("NAZ_BIEZACE")
        .SetAsString(uOdrNalNazwa(fkdict::BiezaceOBDC::instance().dataSet(), "BIEZACE", ds.FieldByName("BIEZACE").Value()));
}

}  // namespace ksiegowy
