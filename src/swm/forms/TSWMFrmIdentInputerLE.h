#pragma once
// The lease system's identifier input: an account id ("1/5" is 100005), a contract of the
// DOS register with its kind letter ("12/34r"), or a name that starts a person search; the
// searches by address, invoice and parcel on buttons of their own.
// Controls: TSWMFrmIdentInputerLE.form.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace mng {
class QueryDB;
}

namespace swm {

class TSWMFrmIdentInputerLE : public TSWMFrmIdentInputer {
public:
    explicit TSWMFrmIdentInputerLE(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerLE() override;

    KontoID getKontoID() override;
    KontoID firstKontoID() override;
    KontoID priorKontoID(const KontoID& current) override;
    KontoID nextKontoID(const KontoID& current) override;
    KontoID lastKontoID() override;
    KontoID findKontoID() override;
    mng::SysID getSysID() const override { return mng::SysID(18); }

    void aciPodmiotExecute(ui::Component* sender);
    void aciAdresNierExecute(ui::Component* sender);
    void aciFakturaExecute(ui::Component* sender);
    void aciDzialkaExecute(ui::Component* sender);

private:
    KontoID konto(int id) const { return KontoID(getSysID(), id); }

    ui::Action* aciFaktura = nullptr;
    ui::Action* aciDzialka = nullptr;
    std::unique_ptr<mng::QueryDB> query_;
};

// Joins the lease system's input and preview to the registry.
void registerScreensLE();

}  // namespace swm
