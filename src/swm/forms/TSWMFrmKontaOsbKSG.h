#pragma once
// The accounts of one person in one of the ledger's own systems (8, 33, 39), with their
// closing balance and pending charges: the pane under the person register's grid that
// KontaOsbKSG places. Controls: TSWMFrmKontaOsbKSG.form.
#include <memory>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "manager/config/SysID.h"
#include "manager/user/PodmiotID.h"
#include "swm/Konto.h"
#include "swm/SumatorKSG.h"
#include "ui/DBGrid.h"
#include "ui/Frame.h"

namespace mng {
class QueryDB;
}

namespace ui {
class CheckBox;
class Panel;
}  // namespace ui

namespace swm {

class TSWMFrmKontaOsbKSG : public ui::Frame {
public:
    explicit TSWMFrmKontaOsbKSG(ui::Component* owner);
    ~TSWMFrmKontaOsbKSG() override;

    void setSysID(mng::SysID system) { system_ = system; }
    mng::SysID getSysID() const { return system_; }
    // Lists the accounts in which the person, under that address, is main owner or
    // co-owner; nothing while the switch is off. Errors pass to the caller.
    void load(int idOsoby, int idAdresu);
    // The current row's account; element -1 when the list is empty.
    KontoID getKontoID();
    void setFocus();
    data::ClientDataSet& dataSet() { return cdsKonta; }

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
    SumatorKSG sumator_;
    mng::SysID system_{0};
    std::unique_ptr<mng::QueryDB> query_;
};

// A person's account pane: the pending charges' column in green, its dataset (system,
// account, with the system's name where asked, role, description, balance and charges)
// made, indexed and bound to the grid's source.
void prepareKontaOsb(ui::DBGrid& grid, data::ClientDataSet& cds, data::DataSource& ds, bool sysNazwa);
// One account of the pane's dataset.
void appendKontaOsb(data::ClientDataSet& cds, const KontoID& konto, const std::string& status, const std::string& opis,
                    const SumyKonta& sums, const std::string& sysNazwa = "");

// The balance cell of a person's account pane: green above 0, red below, the grid's colour
// at 0, in a cell drawn plain; other cells as the grid drew them.
void drawKontaOsbSaldo(ui::DBGrid& grid, data::DataSet& ds, const ui::Rect& rect, int dataCol, ui::Column& column,
                       ui::GridDrawState state);

}  // namespace swm
