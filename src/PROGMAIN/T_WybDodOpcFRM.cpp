#include "T_WybDodOpcFRM.h"

#include "DBFILTER/DBLookupFilter.h"
#include "FeeConditions.h"
#include "components/NumEdit.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBLookupComboBox.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"

VELMORA_FORM(T_WybDodOpcFRM);

namespace {

// Entities of one kind with the addresses their fees were paid from.
const char* const kPayers =
    "SELECT M.ID_OSOBY, A.ID_ADRESU, M.NAZWA FROM NM_MAIN M INNER JOIN NM_ADRES A ON (A.ID_OSOBY = M.ID_OSOBY) "
    "WHERE M.OS_FIZYCZNA = :OS_FIZYCZNA AND EXISTS (SELECT 1 FROM VM_REJESTR R "
    "WHERE R.ID_OSOBY = M.ID_OSOBY AND R.ID_ADRESU = A.ID_ADRESU) ORDER BY M.NAZWA";
const char* const kCategories = "SELECT ID_KATEG, NAZWA from NM_SLKAT ORDER BY NAZWA";

}  // namespace

T_WybDodOpcFRM::T_WybDodOpcFRM(ui::Component* owner)
    : T_FEDITONE(owner), kinds_(std::make_unique<mng::StreamDB>()), lookup_(std::make_unique<mng::StreamDB>())
{
    kinds_->openSQL("SELECT * FROM VM_SLOW");
    m_RodzajDS.SetDataSet(&kinds_->dataSet());
    ui::FormBinder b;
    b.member(lfRodzaje, "lfRodzaje")
        .member(cbRozliczone, "cbRozliczone")
        .member(cbNieRozliczone, "cbNieRozliczone")
        .member(cbZwroty, "cbZwroty")
        .member(cbRodzP, "cbRodzP")
        .member(cbRodzW, "cbRodzW")
        .member(cbRodzK, "cbRodzK")
        .member(cbRodzZ, "cbRodzZ")
        .member(cbRodzA, "cbRodzA")
        .member(cbRodzN, "cbRodzN")
        .member(cbRodzB, "cbRodzB")
        .member(cbRodzI, "cbRodzI")
        .member(gbListaOsob, "gbListaOsob")
        .member(rgOP, "rgOP")
        .member(rgOF, "rgOF")
        .member(rgKateg, "rgKateg")
        .member(cbListaOsob, "cbListaOsob")
        .member(gbNazwa, "gbNazwa")
        .member(cbNazwa, "cbNazwa")
        .member(lbNazwa, "lbNazwa")
        .member(edNazwa, "edNazwa")
        .member(cbSzukajSzeroko, "cbSzukajSzeroko")
        .member(cbKwoty, "cbKwoty")
        .member(paKwoty, "paKwoty")
        .member(edKwotaOd, "edKwotaOd")
        .member(edKwotaDo, "edKwotaDo")
        .member(cbWyborOper, "cbWyborOper")
        .source("m_RodzajDS", &m_RodzajDS)
        .source("m_DS", &m_DS)
        .handler("FormActivate", this, &T_WybDodOpcFRM::FormActivate)
        .handler("rgOPClick", this, &T_WybDodOpcFRM::rgOPClick)
        .handler("cbListaOsobClick", this, &T_WybDodOpcFRM::cbListaOsobClick)
        .handler("cbNazwaClick", this, &T_WybDodOpcFRM::cbNazwaClick)
        .handler("cbKwotyClick", this, &T_WybDodOpcFRM::cbKwotyClick);
    ui::LoadForm(*this, velmora_forms::T_WybDodOpcFRM, b);
    cbWyborOper->SetCaption("<wszyscy operatorzy>");
}

T_WybDodOpcFRM::~T_WybDodOpcFRM()
{
    m_DS.SetDataSet(nullptr);
    m_RodzajDS.SetDataSet(nullptr);
}

void T_WybDodOpcFRM::conditions(FeeConditions& list)
{
    std::string status, operatorLine, payerLine;

    const int ticked = lfRodzaje->GetSelected();
    if (ticked > 0 && ticked < lfRodzaje->GetItemsCount()) list.add("RO." + lfRodzaje->GetStringList());

    if (const int i = cbWyborOper->ItemIndex(); i >= 0) {
        list.add("OPERATOR = :F_OPERATOR");
        list.bind("F_OPERATOR", core::Variant(cbWyborOper->Item(i)));
        operatorLine = "Operator: " + cbWyborOper->Item(i);
    }

    const bool settled = cbRozliczone->Checked(), unsettled = cbNieRozliczone->Checked(),
               refunds = cbZwroty->Checked();
    if (!(settled && unsettled && refunds)) {
        std::string alternatives;
        if (settled) {
            alternatives = "ID_ROZL IS NOT NULL";
            status += "opłaty rozliczone, ";
        }
        if (unsettled) {
            alternatives += (alternatives.empty() ? "" : " OR ") + std::string("ID_ROZL IS NULL");
            status += "opłaty nie rozliczone, ";
        }
        if (!alternatives.empty()) list.add("(" + alternatives + ")");
    }

    if (!refunds)
        list.add("ZWROT = 0");
    else if (!settled && !unsettled)
        list.add("ZWROT <> 0");

    const std::pair<ui::CheckBox*, const char*> channels[] = {
        {cbRodzP, "DOKUMENT <> 'P'"}, {cbRodzW, "DOKUMENT <> 'W'"}, {cbRodzK, "DOKUMENT <> 'K'"},
        {cbRodzZ, "DOKUMENT <> 'Z'"}, {cbRodzN, "DOKUMENT <> 'N'"}, {cbRodzA, "DOKUMENT <> 'A' AND DOKUMENT <> 'U'"},
        {cbRodzB, "DOKUMENT <> 'B'"}, {cbRodzI, "DOKUMENT <> 'I'"}};
    for (const auto& [box, condition] : channels)
        if (!box->Checked()) list.add(condition);

    if (chosenId_ != 0) {
        if (rgKateg->Checked()) {
            list.add("RO.ID_OSOBY IN (SELECT P.ID_OSOBY FROM NM_PRAWNE P WHERE P.ID_KATEG = :F_ID_KATEG)");
            list.bind("F_ID_KATEG", core::Variant(chosenId_));
            payerLine = "\n\rKategoria: " + core::TrimRight(chosenName_);
        } else {
            list.add("RO.ID_OSOBY = :F_ID_OSOBY");
            list.bind("F_ID_OSOBY", core::Variant(chosenId_));
            payerLine = "\n\rPłatnik: " + core::TrimRight(chosenName_);
        }
    }

    if (cbNazwa->Checked()) {
        const core::Variant text(core::AnsiUpperCase(edNazwa->Caption()));
        std::string c = "(UPPER(NAZWA) LIKE :F_NAZWA";
        list.bind("F_NAZWA", text);
        if (cbSzukajSzeroko->Checked()) {
            c += " OR UPPER(ADRES) LIKE :F_ADRES OR UPPER(OPIS) LIKE :F_OPIS";
            list.bind("F_ADRES", text);
            list.bind("F_OPIS", text);
        }
        list.add(c + ")");
    }

    if (cbKwoty->Checked()) {
        list.add("RO.KWOTA BETWEEN :F_KWOTA_OD AND :F_KWOTA_DO");
        list.bind("F_KWOTA_OD", core::Variant(edKwotaOd->GetCurValue()));
        list.bind("F_KWOTA_DO", core::Variant(edKwotaDo->GetCurValue()));
    }

    description_ = status + operatorLine + payerLine;
}

bool T_WybDodOpcFRM::canClose()
{
    if (!rgOP->Checked() && !rgOF->Checked() && !rgKateg->Checked()) chosenId_ = 0;
    return true;
}

void T_WybDodOpcFRM::FormActivate(ui::Component*)
{
    cbNazwaClick(cbNazwa);
    description_.clear();
    cbWyborOper->ClearItems();
    mng::QueryDB operators;
    operators.openSQL("SELECT DISTINCT OPERATOR FROM VM_REJESTR");
    data::DataSet& d = operators.dataSet();
    for (d.First(); !d.Eof(); d.Next()) cbWyborOper->AddItem(d.FieldByName("OPERATOR").AsString());
    operators.close();
    cbWyborOper->SetItemIndex(-1);
    cbWyborOper->SetCaption("<wszyscy operatorzy>");
}

void T_WybDodOpcFRM::rgOPClick(ui::Component* sender)
{
    m_DS.SetDataSet(nullptr);
    lookup_->close();
    if (sender == rgKateg) {
        cbListaOsob->SetKeyField("ID_KATEG");
        lookup_->openSQL(kCategories);
    } else {
        cbListaOsob->SetKeyField("ID_OSOBY");
        lookup_->setSQL(kPayers);
        lookup_->paramByName("OS_FIZYCZNA").SetAsString(sender == rgOF ? "T" : "N");
        lookup_->open();
    }
    m_DS.SetDataSet(&lookup_->dataSet());
    cbListaOsob->RefreshList();
    gbNazwa->SetVisible(false);
}

void T_WybDodOpcFRM::cbListaOsobClick(ui::Component*)
{
    data::DataSet* d = m_DS.GetDataSet();
    if (!d || !d->Active() || d->IsEmpty()) return;
    chosenId_ = d->FieldByName(rgKateg->Checked() ? "ID_KATEG" : "ID_OSOBY").AsInteger();
    chosenName_ = d->FieldByName("NAZWA").AsString();
}

void T_WybDodOpcFRM::cbNazwaClick(ui::Component*)
{
    const bool byName = cbNazwa->Checked();
    gbListaOsob->SetVisible(!byName);
    lbNazwa->SetVisible(byName);
    edNazwa->SetVisible(byName);
    cbSzukajSzeroko->SetVisible(byName);
}

void T_WybDodOpcFRM::cbKwotyClick(ui::Component*)
{
    paKwoty->SetVisible(cbKwoty->Checked());
    if (!cbKwoty->Checked()) return;
    edKwotaOd->SetNumValue(1);
    edKwotaDo->SetNumValue(999999);
    SetActiveControl(edKwotaOd);
}
