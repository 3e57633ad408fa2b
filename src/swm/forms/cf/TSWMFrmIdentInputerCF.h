#pragma once
// The identifier input of the local fees: the account ranges of CF_KONFIG ("Zakr",
// "ZakrKnt") for the first and last account, the person search and the search by a fee
// component's description.
// Controls: TSWMFrmIdentInputerCF.form.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace mng {
class QueryDB;
}

namespace swm {

class TSWMFrmIdentInputerCF : public TSWMFrmIdentInputer {
public:
    explicit TSWMFrmIdentInputerCF(ui::Component* owner = nullptr);
    ~TSWMFrmIdentInputerCF() override;

    KontoID firstKontoID() override;
    KontoID priorKontoID(const KontoID& current) override;
    KontoID nextKontoID(const KontoID& current) override;
    KontoID lastKontoID() override;
    KontoID findKontoID() override;
    mng::SysID getSysID() const override { return mng::SysID(22); }

    bool zakresyWlaczone() const { return zakresy_; }
    int limitZakresu() const { return limit_; }

    void aciOpisSklExecute(ui::Component* sender);
    void aciPodmiotExecute(ui::Component* sender);

private:
    KontoID skrajne(const char* agregat);
    KontoID jedno(const std::string& sql, int param);
    std::string konfig(const char* par);

    std::unique_ptr<mng::QueryDB> query_;
    ui::Action* aciOpisSkl = nullptr;
    bool zakresy_ = false;
    int limit_ = 10000;
};

}  // namespace swm
