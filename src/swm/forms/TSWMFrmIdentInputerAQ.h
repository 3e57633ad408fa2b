#pragma once
// The water-billing system's identifier input: ids of system 20 in the ledger's account
// table, a typed number checked there, anything else a person search; the invoice search
// on a button of its own.
// Controls: TSWMFrmIdentInputerAQ.form.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace mng {
class QueryDB;
}

namespace swm {

class TSWMFrmIdentInputerAQ : public TSWMFrmIdentInputer {
public:
    explicit TSWMFrmIdentInputerAQ(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerAQ() override;

    KontoID firstKontoID() override;
    KontoID priorKontoID(const KontoID& current) override;
    KontoID nextKontoID(const KontoID& current) override;
    KontoID lastKontoID() override;
    KontoID findKontoID() override;
    mng::SysID getSysID() const override { return mng::SysID(20); }

    void aciPodmiotExecute(ui::Component* sender);
    void aciFakturyExecute(ui::Component* sender);

private:
    KontoID konto(int id) const { return KontoID(getSysID(), id); }

    ui::Action* aciFaktury = nullptr;
    std::unique_ptr<mng::QueryDB> query_;
};

// Joins the water-billing system's input and preview to the registry.
void registerScreensAQ();

}  // namespace swm
