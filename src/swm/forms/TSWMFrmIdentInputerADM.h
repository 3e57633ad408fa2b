#pragma once
// The cross-system view's identifier input (system 1): steps through every account of the
// ledger's common account table in the order of system and id, finds an id in every system
// (several found: the selection dialog), any other text as a person's name, and the person
// search with the person's accounts of every system. The edit's hint names the system of
// the account shown. Controls: TSWMFrmIdentInputerADM.form.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace mng {
class QueryDB;
}

namespace swm {

class KontaOsbADM;

class TSWMFrmIdentInputerADM : public TSWMFrmIdentInputer {
public:
    explicit TSWMFrmIdentInputerADM(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerADM() override;

    KontoID getKontoID() override;
    KontoID firstKontoID() override;
    KontoID priorKontoID(const KontoID& current) override;
    KontoID nextKontoID(const KontoID& current) override;
    KontoID lastKontoID() override;
    KontoID findKontoID() override;
    KontoID getEnteredKontoID() override { return getKontoID(); }
    void displayKontoID(const KontoID& konto) override;
    mng::SysID getSysID() const override { return mng::SysID(1); }

    void setCurrentSystem(mng::SysID system);
    mng::SysID currentSystem() const { return current_; }
    KontaOsbADM& kontaOsb() { return *kontaOsb_; }

    void aciPodmiotExecute(ui::Component* sender);

private:
    // The one value of a query over the accounts with an id above 0; 0 when none.
    int value(const std::string& sql, int system, int id);
    // The lowest or highest account of a system; undefined for system 0.
    KontoID end(int system, bool lowest);
    KontoID current(const KontoID& konto);

    std::unique_ptr<mng::QueryDB> query_;
    mng::SysID current_{0};
    std::unique_ptr<KontaOsbADM> kontaOsb_;
};

}  // namespace swm
