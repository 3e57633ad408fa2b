#pragma once
// The search of the ledger's own accounts (systems 8, 33, 39) by the special trait: the
// typed text anywhere in the account's description, whatever its length.
// Controls: TSWMFrmQueryBuilderAdrKSG.form.
#include "manager/config/SysID.h"
#include "swm/forms/TSWMFrmQueryBuilder.h"

namespace ui {
class Edit;
}

namespace swm {

class TSWMFrmQueryBuilderAdrKSG : public TSWMFrmQueryBuilder {
public:
    TSWMFrmQueryBuilderAdrKSG(ui::Component* owner, mng::SysID system);

    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

private:
    ui::Edit* edCechaSpec = nullptr;
    mng::SysID system_;
};

}  // namespace swm
