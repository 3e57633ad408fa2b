#include "swm/forms/TSWMFrmKontaOsbADM.h"

#include "data/Field.h"
#include "manager/formatki/ControlsMan.h"
#include "swm/InterfacesMan.h"
#include "swm/forms/TSWMFrmKontaOsbKSG.h"
#include "ui/CheckBox.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

VELMORA_FORM(TSWMFrmKontaOsbADM);

namespace swm {

TSWMFrmKontaOsbADM::TSWMFrmKontaOsbADM(ui::Component* owner)
    : ui::Frame(owner), cdsKonta("cdsKonta"), dsKonta("dsKonta"), names_(dictionarySysID())
{
    ui::FormBinder b;
    b.member(paTop, "paTop")
        .member(ckSwitcher, "ckSwitcher")
        .member(dbgKonta, "dbgKonta")
        .source("dsKonta", &dsKonta)
        .handler("ckSwitcherClick", this, &TSWMFrmKontaOsbADM::ckSwitcherClick)
        .handler("dbgKontaDrawColumnCell", this, &TSWMFrmKontaOsbADM::dbgKontaDrawColumnCell);
    ui::LoadForm(*this, velmora_forms::TSWMFrmKontaOsbADM, b);
    if (ui::Column* c = dbgKonta->FindColumn("PRZYPISY"))
    {
        c->FontColor = ui::clGreen;
        dbgKonta->ColumnsChanged();
    }

    auto& defs = cdsKonta.FieldDefs();
    defs.emplace_back("ID_SYSTEMU", data::FieldType::ftInteger);
    defs.emplace_back("ID_KONTA_W", data::FieldType::ftInteger);
    defs.emplace_back("SYS_NAZWA", data::FieldType::ftString, 50);
    defs.emplace_back("STATUS", data::FieldType::ftString, 50);
    defs.emplace_back("OPIS", data::FieldType::ftString, 200);
    for (const char* money : {"SALDO_K", "PRZYPISY"})
    {
        data::FieldDef d(money, data::FieldType::ftBCD, 2);
        d.precision = 18;
        defs.push_back(d);
    }
    cdsKonta.CreateDataSet();
    for (const char* money : {"SALDO_K", "PRZYPISY"})
        cdsKonta.FieldByName(money).SetCurrency(true);
    cdsKonta.AddIndex("MainIndex", "SYS_NAZWA;ID_KONTA_W");
    cdsKonta.SetIndexName("MainIndex");
    dsKonta.SetDataSet(&cdsKonta);
    dsKonta.SetAutoEdit(false);

    // A system whose tables are missing fails on an empty person and drops out.
    for (const auto& f : InterfacesMan::instance())
    {
        std::unique_ptr<KontaLoaderIntf> loader = f->createKontaLoader();
        if (!loader)
            continue;
        try
        {
            loader->load(mng::PodmiotID());
        }
        catch (...)
        {
            continue;
        }
        loaders_.emplace_back(f->getSysID(), std::move(loader));
    }
}

TSWMFrmKontaOsbADM::~TSWMFrmKontaOsbADM() { dsKonta.SetDataSet(nullptr); }

std::vector<mng::SysID> TSWMFrmKontaOsbADM::systems() const
{
    std::vector<mng::SysID> out;
    for (const auto& l : loaders_)
        out.push_back(l.first);
    return out;
}

void TSWMFrmKontaOsbADM::load(int idOsoby, int idAdresu)
{
    podmiot_ = mng::PodmiotID(idOsoby, idAdresu);
    mng::ControlsMan controls(cdsKonta);
    cdsKonta.CancelUpdates();
    cdsKonta.EmptyDataSet();
    if (ckSwitcher->Checked())
    {
        for (auto& [system, loader] : loaders_)
        {
            const Konta konta = loader->load(podmiot_);
            for (const Konto& k : konta)
            {
                const SumyKonta sums = sumator_.sumuj(k.getKontoID());
                const mng::SysID sys = k.getKontoID().getSysID();
                cdsKonta.Append();
                cdsKonta.FieldByName("ID_SYSTEMU").SetAsInteger(sys.getID());
                cdsKonta.FieldByName("ID_KONTA_W").SetAsInteger(k.getKontoID().getElementID());
                cdsKonta.FieldByName("SYS_NAZWA").SetAsString(names_.textAt(names_.indexOf(sys)));
                cdsKonta.FieldByName("STATUS").SetAsString(k.getRola());
                cdsKonta.FieldByName("OPIS").SetAsString(k.getOpis());
                cdsKonta.FieldByName("SALDO_K").SetAsCurrency(sums.getSaldoK());
                cdsKonta.FieldByName("PRZYPISY").SetAsCurrency(sums.getPrzypisyOcz());
                cdsKonta.Post();
            }
        }
    }
    cdsKonta.First();
}

KontoID TSWMFrmKontaOsbADM::getKontoID()
{
    if (cdsKonta.IsEmpty())
        return KontoID(mng::SysID(0), -1);
    return KontoID(mng::SysID(cdsKonta.FieldByName("ID_SYSTEMU").AsInteger()),
                   cdsKonta.FieldByName("ID_KONTA_W").AsInteger());
}

void TSWMFrmKontaOsbADM::setFocus() { dbgKonta->SetFocus(); }

void TSWMFrmKontaOsbADM::ckSwitcherClick(ui::Component*) { load(podmiot_.getIdOsoby(), podmiot_.getIdAdresu()); }

void TSWMFrmKontaOsbADM::dbgKontaDrawColumnCell(ui::Component*, const ui::Rect& rect, int dataCol,
                                                ui::Column& column, ui::GridDrawState state)
{
    drawKontaOsbSaldo(*dbgKonta, cdsKonta, rect, dataCol, column, state);
}

}  // namespace swm
