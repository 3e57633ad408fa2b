#pragma once
// The perpetual-usufruct contracts a search found, with the annual fee, and the invoice or
// parcel columns of those searches.
// Controls: TSWMFrmListaKontPU.form, TSWMFrmListaKontFktPU.form, TSWMFrmListaKontDzkPU.form.
#include "swm/forms/TSWMFrmListaKont.h"

namespace swm {

class TSWMFrmListaKontPU : public TSWMFrmListaKont {
public:
    explicit TSWMFrmListaKontPU(ui::Component* owner);
    mng::SysID getSysID() const override { return mng::SysID(19); }
    bool getCalcText(const std::string& column, std::string& text) override;
    void afterOpen() override;
};

class TSWMFrmListaKontFktPU : public TSWMFrmListaKontPU {
public:
    explicit TSWMFrmListaKontFktPU(ui::Component* owner);
};

class TSWMFrmListaKontDzkPU : public TSWMFrmListaKontPU {
public:
    explicit TSWMFrmListaKontDzkPU(ui::Component* owner);
    bool getCalcText(const std::string& column, std::string& text) override;
};

}  // namespace swm
