#include "swm/forms/TSWMFrmListaKont.h"

#include <cstdlib>
#include <fstream>

#include "NOMARIS/Adres.h"
#include "core/Files.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionDB.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Query.h"
#include "manager/db/StreamDB.h"
#include "manager/formatki/ControlsMan.h"
#include "manager/formatki/CursorMan.h"
#include "manager/formatki/DrawGridCell.h"
#include "ui/Canvas.h"
#include "ui/FormLoader.h"
#include "ui/Screen.h"

VELMORA_FORM(TSWMFrmListaKont);

namespace swm {

namespace {

// No sums error has been shown in this run yet.
bool gListaKontNoSumsError = true;

const char* const kListaKontMoney = "###,###,##0.00";

}  // namespace

TSWMFrmListaKont::TSWMFrmListaKont(ui::Component* owner) : ui::Frame(owner), dsKonta("dsKonta")
{
    ui::FormBinder b;
    b.member(dbgKonta, "dbgKonta")
        .source("dsKonta", &dsKonta)
        .handler("dbgKontaDrawColumnCell", this, &TSWMFrmListaKont::dbgKontaDrawColumnCell)
        .handler("dbgKontaDblClick", this, &TSWMFrmListaKont::dbgKontaDblClick)
        .handler("dbgKontaKeyPress", this, &TSWMFrmListaKont::dbgKontaKeyPress);
    ui::LoadForm(*this, velmora_forms::TSWMFrmListaKont, b);
    dsKonta.SetAutoEdit(false);
    dbgKonta->DefaultDrawing = false;
    if (ui::Column* c = dbgKonta->FindColumn("PRZYPISY_OCZ"))
    {
        c->FontColor = ui::clGreen;
        dbgKonta->ColumnsChanged();
    }
    stream_ = mng::ManagerDB::instance().man().createStream();
    stream_->attachDataSource(dsKonta);
}

TSWMFrmListaKont::~TSWMFrmListaKont()
{
    dsKonta.SetDataSet(nullptr);
    stream_.reset();
    if (ownsHandler_)
        delete handler_;
}

void TSWMFrmListaKont::resetSumsErrorShown() { gListaKontNoSumsError = true; }

std::string TSWMFrmListaKont::queryTracePath()
{
    return core::OptInTracePath("VELMORA_SWM_QUERY_TRACE", "swm_query_lista_kont.sql");
}

void TSWMFrmListaKont::writeQueryTrace(const mng::Query& query) const
{
    // A trace is only a help: it never stops a search and never holds typed values.
    try
    {
        const std::string path = queryTracePath();
        if (path.empty() || !core::ForceDirectories(core::ExtractFileDir(path)))
            return;
        std::ofstream out(path, std::ios::trunc);
        out << query.getSQL() << "\n";
        mng::Query copy(query);
        data::Params& ps = copy.params();
        if (ps.Count() > 0)
            out << "\n";
        for (int i = 0; i < ps.Count(); ++i)
            out << ps.Items(i).Name() << "\n";
    }
    catch (...)
    {
    }
}

bool TSWMFrmListaKont::load(const mng::Query& query)
{
    mng::CursorMan cursor(ui::crSQLWait);
    mng::ControlsMan controls(stream_->dataSet());
    try
    {
        writeQueryTrace(query);
        stream_->openQuery(query, -1, false);
        sums_.clear();
        afterOpen();
    }
    catch (...)
    {
        mng::Manager::getInstance().handleException(true);
    }
    return isActive();
}

void TSWMFrmListaKont::close()
{
    stream_->close();
    sums_.clear();
}

bool TSWMFrmListaKont::isActive() const { return stream_->isActive(); }

bool TSWMFrmListaKont::isEmpty() const { return !stream_->isActive() || stream_->isEmpty(); }

bool TSWMFrmListaKont::hasSingleRow() { return stream_->isActive() && stream_->dataSet().RecordCount() == 1; }

data::DataSet& TSWMFrmListaKont::dataSet() { return stream_->dataSet(); }

void TSWMFrmListaKont::setEventHandler(FrameListaKontEvent* handler, bool owns)
{
    if (ownsHandler_ && handler_ != handler)
        delete handler_;
    handler_ = handler;
    ownsHandler_ = owns;
}

void TSWMFrmListaKont::setFocus() { dbgKonta->SetFocus(); }

void TSWMFrmListaKont::setMoneyFormat(const std::string& fields, const std::string& format)
{
    std::size_t from = 0;
    while (from <= fields.size())
    {
        std::size_t to = fields.find(';', from);
        if (to == std::string::npos)
            to = fields.size();
        const std::string name = core::Trim(fields.substr(from, to - from));
        if (!name.empty())
        {
            data::Field& f = stream_->dataSet().FieldByName(name);
            if (f.IsNumeric())
            {
                f.SetDisplayFormat(format);
                f.SetEditFormat(format);
            }
        }
        from = to + 1;
    }
}

KontoID TSWMFrmListaKont::getKontoID()
{
    if (isEmpty())
        return KontoID(getSysID(), -1);
    data::DataSet& ds = stream_->dataSet();
    const int id = ds.FieldByName("ID_KONTA_W").AsInteger();
    if (data::Field* sys = ds.FindField("ID_SYSTEMU"))
        return KontoID(mng::SysID(sys->AsInteger()), id);
    return KontoID(getSysID(), id);
}

SumyKonta TSWMFrmListaKont::currentSums()
{
    const KontoID konto = getKontoID();
    const std::pair<int, int> key(konto.getSysID().getID(), konto.getElementID());
    if (const auto it = sums_.find(key); it != sums_.end())
        return it->second;
    SumyKonta sums;
    try
    {
        sums = sumator_.sumuj(konto);
    }
    catch (...)
    {
        if (gListaKontNoSumsError)
        {
            gListaKontNoSumsError = false;
            mng::Manager::getInstance().handleExceptionEx(
                "Błąd podczas odczytywania przypisów oczekujących i salda końcowego",
                "Suma przypisów oczekujących i saldo końcowe nie będą wyświetlane", true);
        }
    }
    // A failed read is remembered too: repainting the row does not read it again.
    sums_.emplace(key, sums);
    return sums;
}

bool TSWMFrmListaKont::getCalcText(const std::string& column, std::string& text)
{
    const bool saldo = core::AnsiSameText(column, "SALDO_K");
    if (!saldo && !core::AnsiSameText(column, "PRZYPISY_OCZ"))
        return false;
    const SumyKonta sums = currentSums();
    text = sums.isValid() ? core::FormatCurr(kListaKontMoney, saldo ? sums.getSaldoK() : sums.getPrzypisyOcz())
                          : std::string();
    return true;
}

std::string TSWMFrmListaKont::nazwaZAdresem()
{
    data::DataSet& ds = stream_->dataSet();
    nms::Adres a;
    a.setMiasto(ds.FieldByName("MIASTO").AsString());
    a.setUlica(ds.FieldByName("ULICA").AsString());
    a.setDom(ds.FieldByName("DOM").AsString());
    a.setLokal(ds.FieldByName("LOKAL").AsString());
    const std::string adres = a.getAdresText(false);
    std::string out = core::Trim(ds.FieldByName("NAZWA").AsString());
    if (!adres.empty())
        out += ", " + adres;
    return out;
}

std::string TSWMFrmListaKont::adresText(const std::string& ulica, const std::string& dom, const std::string& lokal)
{
    data::DataSet& ds = stream_->dataSet();
    nms::Adres a;
    a.setUlica(ds.FieldByName(ulica).AsString());
    a.setDom(ds.FieldByName(dom).AsString());
    if (!lokal.empty())
        a.setLokal(ds.FieldByName(lokal).AsString());
    return a.getAdresText(false);
}

std::string TSWMFrmListaKont::adresText(const std::string& miasto, const std::string& ulica, const std::string& dom,
                                        const std::string& lokal, const std::string& kod, const std::string& poczta,
                                        const std::string& typUlicy)
{
    data::DataSet& ds = stream_->dataSet();
    nms::Adres a;
    a.setMiasto(ds.FieldByName(miasto).AsString());
    a.setUlica(ds.FieldByName(ulica).AsString());
    a.setDom(ds.FieldByName(dom).AsString());
    a.setLokal(ds.FieldByName(lokal).AsString());
    a.setKod(ds.FieldByName(kod).AsString());
    a.setPoczta(ds.FieldByName(poczta).AsString());
    if (!typUlicy.empty())
        a.setTypUlicy(ds.FieldByName(typUlicy).AsString());
    return a.getAdresText(true);
}

void TSWMFrmListaKont::drawCellText(const ui::Rect& rect, const std::string& text, int dataCol,
                                    ui::GridDrawState state, ui::Column& column)
{
    mng::drawGridCellText(*dbgKonta, text, rect, dataCol, column, state);
}

void TSWMFrmListaKont::dbgKontaDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol, ui::Column& column,
                                              ui::GridDrawState state)
{
    if (isEmpty())
        return;
    ui::Canvas& canvas = dbgKonta->GetCanvas();
    const ui::Color fontColor = canvas.Font.Color;
    std::string text;
    if (getCalcText(column.FieldName, text))
    {
        const bool plain = (state & (ui::gdSelected | ui::gdFocused | ui::gdFixed)) == 0;
        if (plain && core::AnsiSameText(column.FieldName, "SALDO_K"))
        {
            const SumyKonta sums = currentSums();
            if (sums.isValid() && sums.getSaldoK() > core::Currency())
                canvas.Font.Color = ui::clGreen;
            else if (sums.isValid() && sums.getSaldoK() < core::Currency())
                canvas.Font.Color = ui::clRed;
            mng::drawGridCellTextKeepColours(*dbgKonta, text, rect, dataCol, column, state);
        }
        else
            drawCellText(rect, text, dataCol, state, column);
    }
    else if (!dbgKonta->DefaultDrawing)
        dbgKonta->DefaultDrawColumnCell(rect, dataCol, column, state);
    canvas.Font.Color = fontColor;
}

void TSWMFrmListaKont::dbgKontaDblClick(ui::Component*)
{
    if (handler_)
        handler_->kontoChosen(getKontoID());
}

void TSWMFrmListaKont::dbgKontaKeyPress(ui::Component* sender, char32_t& key)
{
    if (key != 13)
        return;
    key = 0;
    dbgKontaDblClick(sender);
}

}  // namespace swm
