#pragma once
// The identifier input of the ledger's own accounts (systems 8, 33, 39): the account ids of
// the system in VK_KONTA_W, a number looked up in the system, any other text searched as a
// person's name, the person search with the person's accounts under the register's grid,
// and the search by special trait. Controls: TSWMFrmIdentInputerKSG.form.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace mng {
class QueryDB;
}

namespace swm {

class KontaOsbKSG;

class TSWMFrmIdentInputerKSG : public TSWMFrmIdentInputer {
public:
    explicit TSWMFrmIdentInputerKSG(ui::Component* owner = nullptr, mng::SysID system = mng::SysID(8));
    ~TSWMFrmIdentInputerKSG() override;

    KontoID firstKontoID() override;
    KontoID priorKontoID(const KontoID& current) override;
    KontoID nextKontoID(const KontoID& current) override;
    KontoID lastKontoID() override;
    KontoID findKontoID() override;
    mng::SysID getSysID() const override { return system_; }
    // The person pane follows: it lists, and gives back, accounts of the new system.
    void setSysID(mng::SysID system);
    KontaOsbKSG& kontaOsb() { return *kontaOsb_; }

    void aciPodmiotExecute(ui::Component* sender);
    void aciAdresNierExecute(ui::Component* sender);

private:
    // The one value of a step query ("" condition when none); -1 for no account.
    KontoID step(const char* aggregate, const char* alias, const char* condition, int id);

    ui::SpeedButton* sbAdresNier = nullptr;
    mng::SysID system_;
    std::unique_ptr<mng::QueryDB> query_;
    std::unique_ptr<KontaOsbKSG> kontaOsb_;
};

}  // namespace swm
