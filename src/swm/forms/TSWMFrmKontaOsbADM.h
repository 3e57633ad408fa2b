#pragma once
// The accounts of one person in every registered system that lists a person's accounts,
// with the ledger's closing balance and pending charges: the cross-system view's pane under
// the person register's grid. A system whose loader fails on an empty person (its tables
// missing) is left out. Controls: TSWMFrmKontaOsbADM.form.
#include <memory>
#include <vector>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "manager/formatki/Dictionary.h"
#include "manager/user/PodmiotID.h"
#include "swm/Interfaces.h"
#include "swm/Konto.h"
#include "swm/SumatorKSG.h"
#include "ui/DBGrid.h"
#include "ui/Frame.h"

namespace ui {
class CheckBox;
class Panel;
}  // namespace ui

namespace swm {

class TSWMFrmKontaOsbADM : public ui::Frame {
public:
    explicit TSWMFrmKontaOsbADM(ui::Component* owner);
    ~TSWMFrmKontaOsbADM() override;

    // Lists the person's accounts of every loader, ordered by system name and account id;
    // nothing while the switch is off. An error of a loader or of the sums ends the load and
    // passes to the caller.
    void load(int idOsoby, int idAdresu);
    // The current row's account; undefined (system 0) when the list is empty.
    KontoID getKontoID();
    void setFocus();
    data::ClientDataSet& dataSet() { return cdsKonta; }
    // The systems whose loaders passed the probe, in the registry's order.
    std::vector<mng::SysID> systems() const;

    void ckSwitcherClick(ui::Component* sender);
    void dbgKontaDrawColumnCell(ui::Component* sender, const ui::Rect& rect, int dataCol, ui::Column& column,
                                ui::GridDrawState state);

private:
    ui::Panel* paTop = nullptr;
    ui::CheckBox* ckSwitcher = nullptr;
    ui::DBGrid* dbgKonta = nullptr;
    data::ClientDataSet cdsKonta;
    data::DataSource dsKonta;

    mng::PodmiotID podmiot_;
    std::vector<std::pair<mng::SysID, std::unique_ptr<KontaLoaderIntf>>> loaders_;
    SumatorKSG sumator_;
    mng::Dictionary<mng::SysID> names_;
};

}  // namespace swm
