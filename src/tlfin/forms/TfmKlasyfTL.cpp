#ifndef VELMORA_REDUCED
#include "tlfin/forms/TfmKlasyfTL.h"

#include "core/Convert.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/StreamDB.h"
#include "tlfin/forms/PickerRows.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DBNavigator.h"
#include "ui/Edit.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(TfmKlasyfTL);

namespace tlfin {

TfmKlasyfTL::TfmKlasyfTL(ui::Component* owner, mng::ConnectionMan* connection)
    : T_FGRID(owner), connection_(connection), dsKlas("dsKlas")
{
    ui::FormBinder b;
    b.member(DBNavigator1, "DBNavigator1")
        .member(GroupBox1, "GroupBox1")
        .member(edKlasyf, "edKlasyf")
        .member(sbNext, "sbNext")
        .member(sbPrior, "sbPrior")
        .source("dsKlas", &dsKlas)
        .handler("FormShow", this, &TfmKlasyfTL::FormShow)
        .handler("dgrDataTitleClick", this, &TfmKlasyfTL::dgrDataTitleClick)
        .handler("edKlasyfChange", this, &TfmKlasyfTL::edKlasyfChange)
        .handler("edKlasyfKeyDown", this, &TfmKlasyfTL::edKlasyfKeyDown)
        .handler("sbNextClick", this, &TfmKlasyfTL::sbNextClick)
        .handler("sbPriorClick", this, &TfmKlasyfTL::sbPriorClick)
        .handler("dgrDataKeyPress", this, &TfmKlasyfTL::dgrDataKeyPress)
        .handler("dgrDataDblClick", this, &TfmKlasyfTL::dgrDataDblClick)
        .handler("dgrDataDrawColumnCell", this, &TfmKlasyfTL::dgrDataDrawColumnCell);
    ui::LoadForm(*this, velmora_forms::TfmKlasyfTL, b);
    // Cells, not whole rows, are chosen here.
    dgrData->SetOptions(ui::dgTitles | ui::dgIndicator | ui::dgColumnResize | ui::dgColLines | ui::dgRowLines |
                        ui::dgTabs | ui::dgAlwaysShowSelection);
    stream_ = connection_->createStream();
    dsKlas.SetDataSet(&stream_->dataSet());
    kyutils::TMyIni().restoreFormPosition(this);
}

TfmKlasyfTL::~TfmKlasyfTL()
{
    dsKlas.SetDataSet(nullptr);
    stream_.reset();
    try {
        kyutils::TMyIni().saveFormPosition(this);
    } catch (...) {
        // a settings file that cannot be written only loses the layout
    }
}

TfmKlasyfTL::Klasyf TfmKlasyfTL::select(int year, int unitCode, const std::string& kind)
{
    year_ = year;
    unitCode_ = unitCode;
    kind_ = kind;
    klasyf_ = Klasyf();
    ShowModal();
    return klasyf_;
}

std::string TfmKlasyfTL::captionOf(const std::string& kind)
{
    if (kind == "D") return "Słownik klasyfikacji dochodów";
    if (kind == "N") return "Słownik klasyfikacji niezwiązanych";
    if (kind == "W") return "Słownik klasyfikacji wydatków";
    return "Słownik klasyfikacji ";
}

std::string TfmKlasyfTL::rowText(data::DataSet& row)
{
    std::string text;
    for (const auto& [field, width] : {std::pair<const char*, long>{"DZIAL", 3}, {"ROZDZIAL", 5}, {"PARAGRAF", 4},
                                       {"POZYCJA", 4}})
        text += core::padLeft(core::Trim(row.FieldByName(field).AsString()), width, U'0');
    return text + row.FieldByName("NAZWA").AsString() + row.FieldByName("NAZWADLUGA").AsString();
}

void TfmKlasyfTL::reload(const std::string& sortColumn)
{
    stream_->close();
    std::string sql = "select * from b_klas      where Rok=" + core::IntToStr(year_) +
                      "             AND Kod_jedn=" + core::IntToStr(unitCode_) + " AND dw=" + core::QuotedStr(kind_) + " " +
                      " AND otwzamk<>'Z'" + " AND ( dzial<>0 OR rozdzial<>0 OR paragraf<>0 OR pozycja<>0)" +
                      " ORDER BY ";
    if (!core::Trim(sortColumn).empty()) sql += sortColumn + ",";
    sql += " dzial, rozdzial, paragraf, pozycja";
    stream_->setSQL(sql);
    stream_->open();
    for (const auto& [field, format] : {std::pair<const char*, const char*>{"DZIAL", "000"}, {"ROZDZIAL", "00000"},
                                        {"PARAGRAF", "0000"}, {"POZYCJA", "0000"}})
        if (data::Field* f = stream_->findField(field); f && f->IsNumeric()) f->SetDisplayFormat(format);
}

void TfmKlasyfTL::setChoosingButtons() { showChoosingButtons(*this); }

bool TfmKlasyfTL::canCancel()
{
    klasyf_.cancelled = true;
    return true;
}

bool TfmKlasyfTL::save()
{
    data::ClientDataSet& ds = stream_->dataSet();
    if (!ds.Active() || ds.IsEmpty()) return true;  // nothing to choose: stays cancelled
    klasyf_.dzial = ds.FieldByName("DZIAL").AsInteger();
    klasyf_.rozdzial = ds.FieldByName("ROZDZIAL").AsInteger();
    klasyf_.paragraf = ds.FieldByName("PARAGRAF").AsInteger();
    klasyf_.pozycja = ds.FieldByName("POZYCJA").AsInteger();
    klasyf_.bp = ds.FieldByName("BP").AsString();
    klasyf_.dw = ds.FieldByName("DW").AsString();
    klasyf_.cancelled = false;
    return true;
}

void TfmKlasyfTL::findClassification(bool forward, bool fromCurrent)
{
    const std::string text = core::AnsiUpperCase(edKlasyf->Caption());
    data::ClientDataSet& ds = stream_->dataSet();
    scanRows(ds, forward, fromCurrent,
             [&] { return !text.empty() && core::AnsiUpperCase(rowText(ds)).find(text) != std::string::npos; });
    dgrData->Repaint();
}

void TfmKlasyfTL::FormShow(ui::Component*)
{
    updateButtons(true, false);  // what the grid form does on show
    reload("");
    SetCaption(captionOf(kind_));
    updateButtons(true, false);
    setChoosingButtons();
    if (dgrData->CanFocus()) dgrData->SetFocus();
}

void TfmKlasyfTL::dgrDataTitleClick(ui::Component*, ui::Column& column) { reload(column.FieldName); }

void TfmKlasyfTL::edKlasyfChange(ui::Component*)
{
    data::ClientDataSet& ds = stream_->dataSet();
    if (!ds.Active()) return;
    ds.First();
    findClassification(true, true);
}

void TfmKlasyfTL::edKlasyfKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    findOnKey(key, [this](bool forward) { findClassification(forward, false); });
}

void TfmKlasyfTL::sbNextClick(ui::Component*) { findClassification(true, false); }
void TfmKlasyfTL::sbPriorClick(ui::Component*) { findClassification(false, false); }

void TfmKlasyfTL::dgrDataKeyPress(ui::Component*, char32_t& key)
{
    if (key == U'\r') {
        bbWriteClick(this);  // the key goes on
        return;
    }
    data::Field* selected = dgrData->SelectedField();
    if (key < U' ' || !selected) return;
    typeAhead(stream_->dataSet(), selected->FieldName(), key);
}

void TfmKlasyfTL::dgrDataDblClick(ui::Component*) { bbWriteClick(this); }

void TfmKlasyfTL::dgrDataDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column,
                                        ui::GridDrawState state)
{
    ui::Canvas& c = dgrData->GetCanvas();
    if (state & ui::gdSelected) {
        c.Brush.Color = ui::clNavy;
        c.Font.Color = ui::clWhite;
    } else {
        c.Brush.Color = stream_->dataSet().FieldByName("BP").AsString() == "P" ? 0xBFFFBF : 0xE1FFFF;
        c.Font.Color = ui::clBlack;
    }
    dgrData->DefaultDrawColumnCell(rect, dataCol, column, state);
}

}  // namespace tlfin
#endif
