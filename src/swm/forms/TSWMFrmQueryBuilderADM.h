#pragma once
// The cross-system view's search by account id: the accounts of every system with that id
// in the ledger's common account table; an empty id lists them all.
// Controls: TSWMFrmQueryBuilderADM.form.
#include "swm/forms/TSWMFrmQueryBuilder.h"

namespace ui {
class Edit;
}

namespace swm {

class TSWMFrmQueryBuilderADM : public TSWMFrmQueryBuilder {
public:
    explicit TSWMFrmQueryBuilderADM(ui::Component* owner);

    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

private:
    ui::Edit* edKontoID = nullptr;
};

}  // namespace swm
