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
    prepareKontaOsb(*dbgKonta, cdsKonta, dsKonta, true);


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
                const mng::SysID sys = k.getKontoID().getSysID();
                appendKontaOsb(cdsKonta, k.getKontoID(), k.getRola(), k.getOpis(), sumator_.sumuj(k.getKontoID()),
                               names_.textAt(names_.indexOf(sys)));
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
