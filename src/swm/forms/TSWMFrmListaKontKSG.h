#pragma once
// The list of the ledger's own accounts found by the special-trait search: each row's
// system from its ID_SYSTEMU, the person's name with the address.
// Controls: TSWMFrmListaKontKSG.form.
#include "swm/forms/TSWMFrmListaKont.h"

namespace swm {

class TSWMFrmListaKontKSG : public TSWMFrmListaKont {
public:
    explicit TSWMFrmListaKontKSG(ui::Component* owner);
    bool getCalcText(const std::string& column, std::string& text) override;
    // 0: the rows carry their system.
    mng::SysID getSysID() const override { return mng::SysID(0); }
};

}  // namespace swm
