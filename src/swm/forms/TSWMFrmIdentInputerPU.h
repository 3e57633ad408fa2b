#pragma once
// The perpetual-usufruct system's identifier input: an account id ("12/345" is 1200345), a
// DOS contract ("12/345d") or flat ("12/5u") through the seeker, or a name that starts a
// person search; the searches by address, invoice and parcel on buttons of their own.
// Controls: TSWMFrmIdentInputerPU.form.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace mng {
class QueryDB;
}

namespace swm {

class TSWMFrmIdentInputerPU : public TSWMFrmIdentInputer {
public:
    explicit TSWMFrmIdentInputerPU(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerPU() override;

    KontoID getKontoID() override;
    KontoID firstKontoID() override;
    KontoID priorKontoID(const KontoID& current) override;
    KontoID nextKontoID(const KontoID& current) override;
    KontoID lastKontoID() override;
    KontoID findKontoID() override;
    mng::SysID getSysID() const override { return mng::SysID(19); }

    void aciPodmiotExecute(ui::Component* sender);
    void aciAdresNierExecute(ui::Component* sender);
    void aciFakturyExecute(ui::Component* sender);
    void aciDzialkiExecute(ui::Component* sender);

private:
    KontoID konto(int id) const { return KontoID(getSysID(), id); }

    ui::Action* aciFaktury = nullptr;
    ui::Action* aciDzialki = nullptr;
    std::unique_ptr<mng::QueryDB> query_;
};

// Joins the perpetual-usufruct system's input and preview to the registry.
void registerScreensPU();

}  // namespace swm
