#pragma once
// The water-billing cards a search found, with the payer and the property's address, and the
// invoice columns of the invoice search.
// Controls: TSWMFrmListaKontAQ.form, TSWMFrmListaKontFktAQ.form.
#include "swm/forms/TSWMFrmListaKont.h"

namespace swm {

class TSWMFrmListaKontAQ : public TSWMFrmListaKont {
public:
    explicit TSWMFrmListaKontAQ(ui::Component* owner);
    mng::SysID getSysID() const override { return mng::SysID(20); }
    bool getCalcText(const std::string& column, std::string& text) override;
};

class TSWMFrmListaKontFktAQ : public TSWMFrmListaKontAQ {
public:
    explicit TSWMFrmListaKontFktAQ(ui::Component* owner);
    void afterOpen() override;
};

}  // namespace swm
