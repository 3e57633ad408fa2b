#pragma once
// The lease contracts a search found: with the main lessee and the property's address, and
// the invoice or parcel columns of those searches.
// Controls: TSWMFrmListaKontLE.form, TSWMFrmListaKontFktLE.form, TSWMFrmListaKontDzkLE.form.
#include "swm/forms/TSWMFrmListaKont.h"

namespace swm {

class TSWMFrmListaKontLE : public TSWMFrmListaKont {
public:
    explicit TSWMFrmListaKontLE(ui::Component* owner);
    mng::SysID getSysID() const override { return mng::SysID(18); }
    bool getCalcText(const std::string& column, std::string& text) override;
};

class TSWMFrmListaKontFktLE : public TSWMFrmListaKontLE {
public:
    explicit TSWMFrmListaKontFktLE(ui::Component* owner);
};

class TSWMFrmListaKontDzkLE : public TSWMFrmListaKontLE {
public:
    explicit TSWMFrmListaKontDzkLE(ui::Component* owner);
    bool getCalcText(const std::string& column, std::string& text) override;
};

}  // namespace swm
