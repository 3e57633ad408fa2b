#ifndef VELMORA_REDUCED
#include "tlfin/forms/TfmZadaniaTL.h"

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
#include "ui/Label.h"
#include "utils/kyutils/TMyIni.h"

VELMORA_FORM(TfmZadaniaTL);

namespace tlfin {

TfmZadaniaTL::TfmZadaniaTL(ui::Component* owner, mng::ConnectionMan* connection)
    : T_FGRID(owner), connection_(connection), dsZadania("dsZadania")
{
    ui::FormBinder b;
    b.member(Label1, "Label1")
        .member(edZadanie, "edZadanie")
        .member(sbNext, "sbNext")
        .member(sbPrior, "sbPrior")
        .member(DBNavigator1, "DBNavigator1")
        .source("dsZadania", &dsZadania)
        .handler("FormShow", this, &TfmZadaniaTL::FormShow)
        .handler("FormKeyDown", this, &TfmZadaniaTL::FormKeyDown)
        .handler("dgrDataTitleClick", this, &TfmZadaniaTL::dgrDataTitleClick)
        .handler("edZadanieChange", this, &TfmZadaniaTL::edZadanieChange)
        .handler("sbNextClick", this, &TfmZadaniaTL::sbNextClick)
        .handler("sbPriorClick", this, &TfmZadaniaTL::sbPriorClick)
        .handler("dgrDataKeyPress", this, &TfmZadaniaTL::dgrDataKeyPress)
        .handler("dgrDataDblClick", this, &TfmZadaniaTL::dgrDataDblClick)
        .handler("dgrDataDrawColumnCell", this, &TfmZadaniaTL::dgrDataDrawColumnCell);
    ui::LoadForm(*this, velmora_forms::TfmZadaniaTL, b);
    stream_ = connection_->createStream();
    dsZadania.SetDataSet(&stream_->dataSet());
    kyutils::TMyIni ini;
    ini.restoreFormPosition(this);
    ini.restoreGridColumns(this, dgrData);
    for (const char* hidden : {"zad", "PODZADANIE"}) dgrData->FindColumn(hidden)->Visible = false;
    dgrData->ColumnsChanged();
}

TfmZadaniaTL::~TfmZadaniaTL()
{
    dsZadania.SetDataSet(nullptr);
    stream_->close();
    stream_.reset();
    try {
        kyutils::TMyIni ini;
        ini.saveFormPosition(this);
        ini.saveGridColumns(this, dgrData);
    } catch (...) {
        // a settings file that cannot be written only loses the layout
    }
}

std::string TfmZadaniaTL::select(int year, int unitCode)
{
    year_ = year;
    unitCode_ = unitCode;
    chosenText_.clear();
    ShowModal();
    return chosenText_;
}

void TfmZadaniaTL::setChoosingButtons() { showChoosingButtons(*this); }

bool TfmZadaniaTL::save()
{
    data::ClientDataSet& ds = stream_->dataSet();
    chosenText_ = ds.Active() && !ds.IsEmpty() ? stream_->fieldByName("ZADANIE").AsString() : std::string();
    return true;
}

void TfmZadaniaTL::findTask(const std::string& text, bool backward, bool skipCurrent)
{
    const std::string wanted = core::AnsiUpperCase(text);
    data::ClientDataSet& ds = stream_->dataSet();
    scanRows(ds, !backward, !skipCurrent, [&] {
        if (wanted.empty()) return false;
        if (core::AnsiUpperCase(ds.FieldByName("zad").DisplayText()).find(wanted) != std::string::npos) return true;
        for (const char* f : {"ZADANIE", "PODZADANIE", "NAZWA", "NAZWADLUGA"})
            if (core::AnsiUpperCase(ds.FieldByName(f).AsString()).find(wanted) != std::string::npos) return true;
        return false;
    });
}

void TfmZadaniaTL::FormShow(ui::Component*)
{
    updateButtons(true, false);  // what the grid form does on show
    stream_->close();
    stream_->openSQL("select * from b_zad          where Rok=" + core::IntToStr(year_) +
                     " AND Kod_jedn=" + core::IntToStr(unitCode_) + "          AND zadanie<>0" +
                     " AND podzadanie=0" + " order by nazwa,zadanie , podzadanie");
    updateButtons(true, false);
    setChoosingButtons();
    if (dgrData->CanFocus()) dgrData->SetFocus();
}

void TfmZadaniaTL::FormKeyDown(ui::Component*, int& key, ui::ShiftState)
{
    if (key == ui::VK_F5) {
        key = 0;
        findTask(edZadanie->Caption(), false, true);
    } else if (key == ui::VK_F6) {
        key = 0;
        findTask(edZadanie->Caption(), true, true);
    }
}

void TfmZadaniaTL::dgrDataTitleClick(ui::Component*, ui::Column& column)
{
    const std::string field = core::AnsiUpperCase(column.FieldName);
    stream_->setIndexFieldNames(field == "ZAD" ? "ZADANIE;PODZADANIE" : column.FieldName);
}

void TfmZadaniaTL::edZadanieChange(ui::Component*) { findTask(edZadanie->Caption(), false, false); }
void TfmZadaniaTL::sbNextClick(ui::Component*) { findTask(edZadanie->Caption(), false, true); }
void TfmZadaniaTL::sbPriorClick(ui::Component*) { findTask(edZadanie->Caption(), true, true); }

void TfmZadaniaTL::dgrDataKeyPress(ui::Component*, char32_t& key)
{
    if (key == U'\r') {
        key = 0;
        bbWriteClick(this);
    }
}

void TfmZadaniaTL::dgrDataDblClick(ui::Component*) { bbWriteClick(this); }

void TfmZadaniaTL::dgrDataDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column,
                                         ui::GridDrawState state)
{
    ui::Canvas& c = dgrData->GetCanvas();
    const std::string field = core::AnsiUpperCase(column.FieldName);
    if (state & ui::gdSelected)
        c.Brush.Color = ui::clNavy;
    else if (field == "ZAD" || field == "ZADANIE")
        c.Brush.Color = 0xCCFFFF;
    else
        c.Brush.Color = ui::clWhite;
    dgrData->DefaultDrawColumnCell(rect, dataCol, column, state);
}

}  // namespace tlfin
#endif
