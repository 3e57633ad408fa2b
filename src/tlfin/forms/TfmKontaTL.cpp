#ifndef VELMORA_REDUCED
#include "tlfin/forms/TfmKontaTL.h"

#include "core/Convert.h"
#include "tlfin/forms/PickerRows.h"

#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/StreamDB.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CheckBox.h"
#include "ui/DBNavigator.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "ui/TabControl.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(TfmKontaTL);

namespace tlfin {

namespace {

constexpr const char* kKontaOrder = "KONTO;SUBKONTO1;SUBKONTO2;SUBKONTO3;SUBKONTO4;SUBKONTO5;SUBKONTO6;SUBKONTO7;"
                                    "SUBKONTO8;SUBKONTO9";

std::string fieldText(data::DataSet& ds, const char* name) { return ds.FieldByName(name).AsString(); }

}  // namespace

TfmKontaTL::TfmKontaTL(ui::Component* owner, mng::ConnectionMan* connection)
    : T_FGRID(owner), connection_(connection), dsKonta("dsKonta")
{
    ui::FormBinder b;
    b.member(rgKonta, "rgKonta")
        .member(GroupBox1, "GroupBox1")
        .member(edKonto, "edKonto")
        .member(sbNext, "sbNext")
        .member(sbPrior, "sbPrior")
        .member(DBNavigator1, "DBNavigator1")
        .member(TabControl, "TabControl")
        .member(paRight, "paRight")
        .member(lbOJ, "lbOJ")
        .member(lbSum, "lbSum")
        .member(lbBil, "lbBil")
        .member(lbBlok, "lbBlok")
        .member(lbDwustronne, "lbDwustronne")
        .member(cbDane, "cbDane")
        .source("dsKonta", &dsKonta)
        .handler("FormShow", this, &TfmKontaTL::FormShow)
        .handler("TabControlChange", this, &TfmKontaTL::TabControlChange)
        .handler("dgrDataTitleClick", this, &TfmKontaTL::dgrDataTitleClick)
        .handler("rgKontaClick", this, &TfmKontaTL::rgKontaClick)
        .handler("edKontoChange", this, &TfmKontaTL::edKontoChange)
        .handler("edKontoKeyDown", this, &TfmKontaTL::edKontoKeyDown)
        .handler("sbNextClick", this, &TfmKontaTL::sbNextClick)
        .handler("sbPriorClick", this, &TfmKontaTL::sbPriorClick)
        .handler("dgrDataKeyPress", this, &TfmKontaTL::dgrDataKeyPress)
        .handler("dgrDataDblClick", this, &TfmKontaTL::dgrDataDblClick)
        .handler("dgrDataCellClick", this, &TfmKontaTL::dgrDataCellClick)
        .handler("dgrDataDrawColumnCell", this, &TfmKontaTL::dgrDataDrawColumnCell)
        .handler("cbDaneClick", this, &TfmKontaTL::cbDaneClick);
    ui::LoadForm(*this, velmora_forms::TfmKontaTL, b);
    stream_ = connection_->createStream();
    dsKonta.SetDataSet(&stream_->dataSet());
    dsKonta.OnDataChange = [this](data::DataSource& s, data::Field* f) { dsKontaDataChange(s, f); };
    kyutils::TMyIni ini;
    ini.restoreFormPosition(this);
    ini.restoreGridColumns(this, dgrData);
}

TfmKontaTL::~TfmKontaTL()
{
    try {
        kyutils::TMyIni ini;
        ini.saveFormPosition(this);
        ini.saveGridColumns(this, dgrData);
    } catch (...) {
        // the layout is a convenience: a settings file that cannot be written loses it
    }
    dsKonta.OnDataChange = nullptr;
    data::ClientDataSet& ds = stream_->dataSet();
    ds.SetFiltered(false);
    ds.SetFilter("");
    dsKonta.SetDataSet(nullptr);
}

std::string TfmKontaTL::select(int year, int unitCode)
{
    year_ = year;
    unitCode_ = unitCode;
    chosenText_.clear();
    ShowModal();
    return chosenText_;
}

std::string TfmKontaTL::listSQL(int year, int unitCode, int tab, const std::string& sortColumn)
{
    // Each part cast to a text any integer fits (11 characters with the sign).
    std::string sql = "SELECT b_konta.*,    (cast(konto as varchar(11) )";
    for (int n = 1; n <= 8; ++n) {
        const std::string s = "subkonto" + core::IntToStr(n);
        sql += "||(case when " + s + "=0 then ''  else ('-' || cast(" + s + " as varchar(11))) end )";
    }
    sql += "||(case when subkonto9=0 then ''  else ('/' || cast(subkonto9 as varchar(11))) end )";
    sql += ") calekonto     FROM B_KONTA WHERE KONTO>-1 AND ROK=" + core::IntToStr(year) +
           "      AND KOD_JEDN=" + core::IntToStr(unitCode);
    sql += " AND OTWZAMK<>'Z' ";
    sql += tab == 1 ? " AND CZY_KONTRAH='T'  " : " AND (CZY_KONTRAH IS NULL  OR CZY_KONTRAH<>'T')  ";
    sql += " order by ";
    if (!core::Trim(sortColumn).empty()) sql += sortColumn + ",";
    sql += " konto,subkonto1,subkonto2,subkonto3,subkonto4,subkonto5,subkonto6,subkonto7,subkonto8,subkonto9 ";
    return sql;
}

void TfmKontaTL::reload()
{
    if (ui::Column* c = dgrData->FindColumn("SUBKONTO9")) {
        c->Visible = false;
        dgrData->ColumnsChanged();
    }
    stream_->close();
    const std::string sort = core::Trim(sortColumn_);
    stream_->setIndexFieldNames((sort.empty() ? std::string() : sortColumn_ + ";") + kKontaOrder);
    stream_->setSQL(listSQL(year_, unitCode_, TabControl->TabIndex(), sortColumn_));
    stream_->open();
    updateButtons(true, false);
    setChoosingButtons();
    if (dgrData->CanFocus()) dgrData->SetFocus();
    showDetails();
}

void TfmKontaTL::setChoosingButtons() { showChoosingButtons(*this); }

bool TfmKontaTL::save()
{
    data::ClientDataSet& ds = stream_->dataSet();
    chosenText_ = ds.Active() && !ds.IsEmpty() ? fieldText(ds, "CALEKONTO") : std::string();
    return true;
}

void TfmKontaTL::showDetails()
{
    for (ui::Label* l : {lbBlok, lbOJ, lbSum, lbBil, lbDwustronne}) l->SetCaption("");
    data::ClientDataSet& ds = stream_->dataSet();
    if (!ds.Active() || ds.IsEmpty()) return;
    const std::string orfin = fieldText(ds, "WSK_ORFIN");
    lbOJ->SetCaption(orfin == "O" ? "Organu" : orfin == "J" ? "Jednostki" : "");
    const std::string synt = fieldText(ds, "SYNT");
    lbSum->SetCaption(synt == "N" ? "księgowe" : "sumaryczne");
    lbDwustronne->SetCaption(synt == "t" ? "salda dwustronne" : "salda jednostronne");
    const std::string bil = fieldText(ds, "POZABIL");
    lbBil->SetCaption(bil == "B" ? "bilansowe" : bil == "P" ? "pozabilansowe" : "");
    lbBlok->SetCaption(fieldText(ds, "OTWZAMK") == "O" ? "czynne" : "");
}

void TfmKontaTL::findAccount(bool forward, bool fromCurrent)
{
    const std::string text = core::AnsiUpperCase(edKonto->Caption());
    data::ClientDataSet& ds = stream_->dataSet();
    scanRows(ds, forward, fromCurrent, [&] {
        return !text.empty() &&
               (core::startsWith(core::AnsiUpperCase(ds.FieldByName("CALEKONTO").DisplayText()), text) ||
                core::AnsiUpperCase(fieldText(ds, "NAZWA")).find(text) != std::string::npos);
    });
    dgrData->Repaint();
}

void TfmKontaTL::FormShow(ui::Component*)
{
    updateButtons(true, false);  // what the grid form does on show
    cbDane->SetChecked(false);
    reload();
}

void TfmKontaTL::TabControlChange(ui::Component*) { reload(); }

void TfmKontaTL::dgrDataTitleClick(ui::Component*, ui::Column& column)
{
    if (core::AnsiUpperCase(core::Trim(column.FieldName)) == "CALEKONTO")
        sortColumn_.clear();
    else
        sortColumn_ = column.FieldName;
    reload();
}

void TfmKontaTL::rgKontaClick(ui::Component*)
{
    data::ClientDataSet& ds = stream_->dataSet();
    switch (rgKonta->ItemIndex()) {
    case 1:
        ds.SetFilter("WSK_ORFIN = 'O'");
        ds.SetFiltered(true);
        break;
    case 2:
        ds.SetFilter("WSK_ORFIN = 'J'");
        ds.SetFiltered(true);
        break;
    default:
        ds.SetFiltered(false);
        ds.SetFilter("");
        break;
    }
}

void TfmKontaTL::edKontoChange(ui::Component*)
{
    data::ClientDataSet& ds = stream_->dataSet();
    if (!ds.Active()) return;
    ds.First();
    findAccount(true, true);
}

void TfmKontaTL::edKontoKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    findOnKey(key, [this](bool forward) { findAccount(forward, false); });
}

void TfmKontaTL::sbNextClick(ui::Component*) { findAccount(true, false); }
void TfmKontaTL::sbPriorClick(ui::Component*) { findAccount(false, false); }

void TfmKontaTL::dgrDataKeyPress(ui::Component*, char32_t& key)
{
    if (key == U'\r') {
        key = 0;
        bbWriteClick(this);
        return;
    }
    data::Field* selected = dgrData->SelectedField();
    if (key < U' ' || !selected) return;
    typeAhead(stream_->dataSet(), dgrData->SelectedIndex() == 0 ? "KONTO" : selected->FieldName(), key);
}

void TfmKontaTL::dgrDataDblClick(ui::Component*) { bbWriteClick(this); }
void TfmKontaTL::dgrDataCellClick(ui::Component*, ui::Column&) {}

void TfmKontaTL::dgrDataDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column,
                                       ui::GridDrawState state)
{
    ui::Canvas& c = dgrData->GetCanvas();
    if (state & ui::gdSelected) {
        c.Brush.Color = ui::clNavy;
        c.Font.Color = ui::clWhite;
    } else {
        data::ClientDataSet& ds = stream_->dataSet();
        const std::string synt = fieldText(ds, "SYNT");
        const std::string bil = fieldText(ds, "POZABIL");
        if (synt == "T" && bil == "B")
            c.Brush.Color = 0xBFFFBF;
        else if (synt == "t" && bil == "B")
            c.Brush.Color = 0x00FF00;
        else if (synt != "N" && bil == "P")
            c.Brush.Color = 0x808080;
        else if (synt == "N" && bil == "P")
            c.Brush.Color = 0xC0C0C0;
        else
            c.Brush.Color = 0xE1FFFF;
        c.Font.Color = ui::clBlack;
    }
    dgrData->DefaultDrawColumnCell(rect, dataCol, column, state);
}

void TfmKontaTL::dsKontaDataChange(data::DataSource&, data::Field* field)
{
    if (!field) showDetails();
}

void TfmKontaTL::cbDaneClick(ui::Component*) { showDetails(); }

}  // namespace tlfin
#endif
