#pragma once
// The cross-system view's list of accounts found by id: each row's system by its name.
// Controls: TSWMFrmListaKontADM.form.
#include "manager/formatki/Dictionary.h"
#include "swm/forms/TSWMFrmListaKont.h"

namespace swm {

class TSWMFrmListaKontADM : public TSWMFrmListaKont {
public:
    explicit TSWMFrmListaKontADM(ui::Component* owner);
    bool getCalcText(const std::string& column, std::string& text) override;
    mng::SysID getSysID() const override { return mng::SysID(1); }

private:
    mng::Dictionary<mng::SysID> names_;
};

}  // namespace swm
