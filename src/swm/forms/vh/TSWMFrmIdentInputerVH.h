#pragma once
// The identifier input of the vehicle tax: cards of system 24 in the ledger's VK_KONTA_W,
// the person search and the search by registration number (Ctrl+A).
// Controls: TSWMFrmIdentInputerVH.form.
#include <memory>
#include <string>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace mng {
class QueryDB;
}

namespace swm {

class TSWMFrmIdentInputerVH : public TSWMFrmIdentInputer {
public:
    explicit TSWMFrmIdentInputerVH(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerVH() override;

    KontoID firstKontoID() override;
    KontoID priorKontoID(const KontoID& current) override;
    KontoID nextKontoID(const KontoID& current) override;
    KontoID lastKontoID() override;
    KontoID findKontoID() override;
    mng::SysID getSysID() const override { return mng::SysID(24); }

    void aciPodmiotExecute(ui::Component* sender);
    void aciNumerRejExecute(ui::Component* sender);

private:
    KontoID jedno(const std::string& sql, const KontoID* current);

    std::unique_ptr<mng::QueryDB> query_;
    ui::Action* aciNumerRej = nullptr;
};

}  // namespace swm
