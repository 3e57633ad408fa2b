#pragma once
// The identifier input of the property tax (system 4096 or 32): steps through the current
// units of its kind (with Alt held, through the units of the same taxpayer) and the
// searches by taxpayer, by the property's address and by addressee or proxy.
// Controls: TSWMFrmIdentInputerTX.form.
#include <memory>
#include <string>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace mng {
class QueryDB;
}

namespace swm {

class TSWMFrmIdentInputerTX : public TSWMFrmIdentInputer {
public:
    TSWMFrmIdentInputerTX(ui::Component* owner, bool prawne);
    ~TSWMFrmIdentInputerTX() override;

    KontoID firstKontoID() override;
    KontoID priorKontoID(const KontoID& current) override;
    KontoID nextKontoID(const KontoID& current) override;
    KontoID lastKontoID() override;
    KontoID findKontoID() override;
    mng::SysID getSysID() const override { return system_; }

    void aciPodmiotExecute(ui::Component* sender);
    void aciAdresNierExecute(ui::Component* sender);
    void aciPelnomocnikExecute(ui::Component* sender);

private:
    KontoID krok(const char* agregat, const char* warunek, const KontoID* current);

    mng::SysID system_;
    std::string kvl_;
    std::unique_ptr<mng::QueryDB> query_;
    ui::Action* aciPelnomocnik = nullptr;
};

}  // namespace swm
