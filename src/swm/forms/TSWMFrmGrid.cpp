/*
 * Runs a SQL text through a stream and shows the rows in a grid whose cells the frame paints
 * itself. open() fills the dataset, lets the subclass set its formats in afterOpen() and then
 * refreshes the navigator. On painting, a cell is first offered to getCalcText() and otherwise
 * left to the grid's own drawing. Subclasses load their form on top of the base one.
 */
#include "swm/forms/TSWMFrmGrid.h"

#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/ControlsMan.h"
#include "manager/formatki/DrawGridCell.h"
#include "swm/Konto.h"
#include "swm/forms/TSWMFrmNavigator.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TSWMFrmGrid);
VELMORA_FORM(TSWMFrmListaRat);
VELMORA_FORM(TSWMFrmListaPlat);
VELMORA_FORM(TSWMFrmListaFaktur);

namespace swm {

namespace {

const char* const kGridMoney = "###,###,##0.00";

}  // namespace

TSWMFrmGrid::TSWMFrmGrid(ui::Component* owner) : ui::Frame(owner), dsData("dsData")
{
    ui::FormBinder b;
    b.member(paGrid, "paGrid")
        .member(paNavigator, "paNavigator")
        .member(dbgData, "dbgData")
        .source("dsData", &dsData)
        .handler("dbgDataDrawColumnCell", this, &TSWMFrmGrid::dbgDataDrawColumnCell);
    // The control pointers are null until this load fills them through the binder, so everything
    // that touches dbgData or paNavigator comes after it.
    ui::LoadForm(*this, velmora_forms::TSWMFrmGrid, b);
    dsData.SetAutoEdit(false);
    dbgData->DefaultDrawing = false;
    frmNavigator = new TSWMFrmNavigator(this);
    frmNavigator->SetName("frmNavigator");
    frmNavigator->PlaceInto(paNavigator, ui::Align::Left);
    stream_ = mng::ManagerDB::instance().man().createStream();
    stream_->attachDataSource(dsData);
    frmNavigator->setDataSource(&dsData);
}

TSWMFrmGrid::~TSWMFrmGrid()
{
    // The navigator lets go of the source and the source of its dataset before the stream goes.
    // dsData is declared ahead of stream_ and so is destroyed after it.
    frmNavigator->setDataSource(nullptr);
    dsData.SetDataSet(nullptr);
    stream_.reset();
}

bool TSWMFrmGrid::getCalcText(const std::string&, std::string&) { return false; }

data::ClientDataSet& TSWMFrmGrid::dataSet() { return stream_->dataSet(); }

void TSWMFrmGrid::open(const std::string& sql)
{
    {
        // The inner block ends the guard before afterOpen() runs, and also when openSQL throws; in
        // that case the two calls below are skipped.
        mng::ControlsMan off(stream_->dataSet());
        stream_->openSQL(sql, -1);
    }
    afterOpen();
    frmNavigator->updateButtons();
}

void TSWMFrmGrid::close() { stream_->close(); }

// Splits the list at semicolons and trims each name. With "PODATEK;BRUTTO" the first pass takes 0
// to 7, the second 8 to 14, and from = 15 ends the loop. Empty names and fields that are not
// numeric are passed over.
void TSWMFrmGrid::setMoneyFormat(const std::string& fields, const std::string& format)
{
    std::size_t from = 0;
    while (from <= fields.size()) {
        std::size_t to = fields.find(';', from);
        if (to == std::string::npos)
            to = fields.size();
        const std::string name = core::Trim(fields.substr(from, to - from));
        if (!name.empty()) {
            data::Field& f = stream_->dataSet().FieldByName(name);
            if (f.IsNumeric()) {
                f.SetDisplayFormat(format);
                f.SetEditFormat(format);
            }
        }
        from = to + 1;
    }
}

void TSWMFrmGrid::drawCellText(const ui::Rect& rect, const std::string& text, int dataCol, ui::GridDrawState state,
                               ui::Column& column)
{
    mng::drawGridCellText(*dbgData, text, rect, dataCol, column, state);
}

void TSWMFrmGrid::dbgDataDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column,
                                        ui::GridDrawState state)
{
    if (stream_->isEmpty())
        return;
    std::string text;
    // A computed text wins over the field's value. The grid's own drawing is called just while
    // DefaultDrawing is off, as the constructor sets it.
    if (getCalcText(column.FieldName, text))
        drawCellText(rect, text, dataCol, state, column);
    else if (!dbgData->DefaultDrawing)
        dbgData->DefaultDrawColumnCell(rect, dataCol, column, state);
}

TSWMFrmListaRat::TSWMFrmListaRat(ui::Component* owner) : TSWMFrmGrid(owner)
{
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaRat, b);
}

bool TSWMFrmListaRat::getCalcText(const std::string& column, std::string& text)
{
    if (core::AnsiSameText(column, "KOD_VAT")) {
        text = kodVatText(core::Trim(dataSet().FieldByName("KOD_VAT").AsString()));
        return true;
    }
    if (core::AnsiSameText(column, "NETTO")) {
        // Taken from the dataset's current row: a gross of 123.00 with a tax of 23.00 gives
        // 100.00.
        const core::Currency netto =
            dataSet().FieldByName("BRUTTO").AsCurrency() - dataSet().FieldByName("PODATEK").AsCurrency();
        text = core::FormatCurr(kGridMoney, netto);
        return true;
    }
    return false;
}

// NETTO is not listed because getCalcText() formats it itself.
void TSWMFrmListaRat::afterOpen() { setMoneyFormat("PODATEK;BRUTTO", kGridMoney); }

TSWMFrmListaPlat::TSWMFrmListaPlat(ui::Component* owner) : TSWMFrmGrid(owner)
{
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaPlat, b);
}

TSWMFrmListaFaktur::TSWMFrmListaFaktur(ui::Component* owner) : TSWMFrmGrid(owner)
{
    ui::FormBinder b;
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaFaktur, b);
}

// NETTO is formatted as a field here, since this grid computes no columns.
void TSWMFrmListaFaktur::afterOpen() { setMoneyFormat("NETTO;PODATEK;BRUTTO", kGridMoney); }

}  // namespace swm
