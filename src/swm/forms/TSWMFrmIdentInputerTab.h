#pragma once
// An identifier input whose steps go over its system's ids in one accounts table (the water,
// lease and usufruct systems): first, last, before and after the current id.
#include <memory>

#include "swm/forms/TSWMFrmIdentInputer.h"

namespace mng {
class QueryDB;
}

namespace swm {

class TSWMFrmIdentInputerTab : public TSWMFrmIdentInputer {
public:
    ~TSWMFrmIdentInputerTab() override;

    KontoID firstKontoID() override;
    KontoID priorKontoID(const KontoID& current) override;
    KontoID nextKontoID(const KontoID& current) override;
    KontoID lastKontoID() override;
    mng::SysID getSysID() const override { return mng::SysID(system_); }

protected:
    TSWMFrmIdentInputerTab(ui::Component* owner, const char* tabela, int system);

    KontoID konto(int id) const { return KontoID(getSysID(), id); }
    // The typed id, else "A/B" read as A * 100000 + B.
    KontoID kontoLubUkosnik();

    std::unique_ptr<mng::QueryDB> query_;

private:
    const char* tabela_;
    int system_;
};

}  // namespace swm
