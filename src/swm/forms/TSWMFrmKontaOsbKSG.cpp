#include "swm/forms/TSWMFrmKontaOsbKSG.h"

#include "core/Text.h"
#include "data/Field.h"
#include "manager/db/QueryDB.h"
#include "manager/formatki/ControlsMan.h"
#include "manager/formatki/DrawGridCell.h"
#include "ui/Canvas.h"
#include "ui/CheckBox.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TSWMFrmKontaOsbKSG);

namespace swm {

void drawKontaOsbSaldo(ui::DBGrid& grid, data::DataSet& ds, const ui::Rect& rect, int dataCol, ui::Column& column,
                       ui::GridDrawState state)
{
    if (state != 0 || !core::AnsiSameText(column.FieldName, "SALDO_K") || ds.IsEmpty())
        return;
    data::Field& f = ds.FieldByName("SALDO_K");
    const core::Currency saldo = f.AsCurrency();
    if (saldo == core::Currency())
        return;
    ui::Canvas& canvas = grid.GetCanvas();
    const ui::Color was = canvas.Font.Color;
    canvas.Font.Color = saldo > core::Currency() ? ui::clGreen : ui::clRed;
    mng::drawGridCellTextKeepColours(grid, f.DisplayText(), rect, dataCol, column, state);
    canvas.Font.Color = was;
}

void prepareKontaOsb(ui::DBGrid& grid, data::ClientDataSet& cds, data::DataSource& ds, bool sysNazwa)
{
    if (ui::Column* c = grid.FindColumn("PRZYPISY"))
    {
        c->FontColor = ui::clGreen;
        grid.ColumnsChanged();
    }
    auto& defs = cds.FieldDefs();
    defs.emplace_back("ID_SYSTEMU", data::FieldType::ftInteger);
    defs.emplace_back("ID_KONTA_W", data::FieldType::ftInteger);
    if (sysNazwa)
        defs.emplace_back("SYS_NAZWA", data::FieldType::ftString, 50);
    defs.emplace_back("STATUS", data::FieldType::ftString, 50);
    defs.emplace_back("OPIS", data::FieldType::ftString, 200);
    for (const char* money : {"SALDO_K", "PRZYPISY"})
    {
        data::FieldDef d(money, data::FieldType::ftBCD, 2);
        d.precision = 18;
        defs.push_back(d);
    }
    cds.CreateDataSet();
    for (const char* money : {"SALDO_K", "PRZYPISY"})
        cds.FieldByName(money).SetCurrency(true);
    cds.AddIndex("MainIndex", sysNazwa ? "SYS_NAZWA;ID_KONTA_W" : "ID_KONTA_W");
    cds.SetIndexName("MainIndex");
    ds.SetDataSet(&cds);
    ds.SetAutoEdit(false);
}

void appendKontaOsb(data::ClientDataSet& cds, const KontoID& konto, const std::string& status, const std::string& opis,
                    const SumyKonta& sums, const std::string& sysNazwa)
{
    cds.Append();
    cds.FieldByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    cds.FieldByName("ID_KONTA_W").SetAsInteger(konto.getElementID());
    if (data::Field* f = cds.FindField("SYS_NAZWA"))
        f->SetAsString(sysNazwa);
    cds.FieldByName("STATUS").SetAsString(status);
    cds.FieldByName("OPIS").SetAsString(opis);
    cds.FieldByName("SALDO_K").SetAsCurrency(sums.getSaldoK());
    cds.FieldByName("PRZYPISY").SetAsCurrency(sums.getPrzypisyOcz());
    cds.Post();
}

TSWMFrmKontaOsbKSG::TSWMFrmKontaOsbKSG(ui::Component* owner)
    : ui::Frame(owner), cdsKonta("cdsKonta"), dsKonta("dsKonta"), query_(std::make_unique<mng::QueryDB>())
{
    ui::FormBinder b;
    b.member(paTop, "paTop")
        .member(ckSwitcher, "ckSwitcher")
        .member(dbgKonta, "dbgKonta")
        .source("dsKonta", &dsKonta)
        .handler("ckSwitcherClick", this, &TSWMFrmKontaOsbKSG::ckSwitcherClick)
        .handler("dbgKontaDrawColumnCell", this, &TSWMFrmKontaOsbKSG::dbgKontaDrawColumnCell);
    ui::LoadForm(*this, velmora_forms::TSWMFrmKontaOsbKSG, b);
    prepareKontaOsb(*dbgKonta, cdsKonta, dsKonta, false);

    query_->setSQL("SELECT WL.*, KW.UWAGI FROM OB_WL2KW WL JOIN VK_KONTA_W KW ON KW.ID_SYSTEMU = WL.ID_SYSTEMU "
                   "AND KW.ID_KONTA_W = WL.ID_KONTA_W WHERE WL.ID_OSOBY = :ID_OSOBY AND WL.ID_ADRESU = :ID_ADRESU "
                   "AND WL.STATUS IN ('G','I') AND WL.ID_SYSTEMU = :ID_SYSTEMU");

}

TSWMFrmKontaOsbKSG::~TSWMFrmKontaOsbKSG() { dsKonta.SetDataSet(nullptr); }

void TSWMFrmKontaOsbKSG::load(int idOsoby, int idAdresu)
{
    podmiot_ = mng::PodmiotID(idOsoby, idAdresu);
    mng::ControlsMan controls(cdsKonta);
    cdsKonta.CancelUpdates();
    cdsKonta.EmptyDataSet();
    if (!ckSwitcher->Checked())
        return;
    query_->paramByName("ID_OSOBY").SetAsInteger(idOsoby);
    query_->paramByName("ID_ADRESU").SetAsInteger(idAdresu);
    query_->paramByName("ID_SYSTEMU").SetAsInteger(system_.getID());
    query_->open();
    for (; !query_->isEof(); query_->next())
    {
        const KontoID konto(mng::SysID(query_->fieldByName("ID_SYSTEMU").AsInteger()),
                            query_->fieldByName("ID_KONTA_W").AsInteger());
        appendKontaOsb(cdsKonta, konto,
                       query_->fieldByName("STATUS").AsString() == "G" ? "Główny właściciel" : "Współwłaściciel",
                       query_->fieldByName("UWAGI").AsString(), sumator_.sumuj(konto));
    }
    query_->close();
    cdsKonta.First();
}

KontoID TSWMFrmKontaOsbKSG::getKontoID()
{
    if (cdsKonta.IsEmpty())
        return KontoID(system_, -1);
    return KontoID(system_, cdsKonta.FieldByName("ID_KONTA_W").AsInteger());
}

void TSWMFrmKontaOsbKSG::setFocus() { dbgKonta->SetFocus(); }

void TSWMFrmKontaOsbKSG::ckSwitcherClick(ui::Component*) { load(podmiot_.getIdOsoby(), podmiot_.getIdAdresu()); }

void TSWMFrmKontaOsbKSG::dbgKontaDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol,
                                                ui::Column& column, ui::GridDrawState state)
{
    drawKontaOsbSaldo(*dbgKonta, cdsKonta, rect, dataCol, column, state);
}

}  // namespace swm
