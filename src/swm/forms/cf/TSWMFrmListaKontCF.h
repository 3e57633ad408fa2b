#pragma once
// The local-fees accounts found: number, the ledger's sums, the payer with its address,
// the liability, range and category.
// Controls: TSWMFrmListaKontCF.form.
#include "swm/forms/TSWMFrmListaKont.h"

namespace swm {

class TSWMFrmListaKontCF : public TSWMFrmListaKont {
public:
    explicit TSWMFrmListaKontCF(ui::Component* owner);
    bool getCalcText(const std::string& column, std::string& text) override;
    mng::SysID getSysID() const override { return mng::SysID(22); }
};

}  // namespace swm
