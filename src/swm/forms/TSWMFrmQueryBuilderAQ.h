#pragma once
// The water-billing system's searches: by person (any payer of a card) and by invoice number
// (a card once per invoice, with its main payer).
// Controls: TSWMFrmQueryBuilderPdmAQ.form, TSWMFrmQueryBuilderFktAQ.form.
#include "swm/forms/TSWMFrmQueryBuilderPdm.h"

namespace ui {
class Edit;
}

namespace swm {

class TSWMFrmQueryBuilderPdmAQ : public TSWMFrmQueryBuilderPdm {
public:
    explicit TSWMFrmQueryBuilderPdmAQ(ui::Component* owner);
    mng::Query buildQuery() override;
};

class TSWMFrmQueryBuilderFktAQ : public TSWMFrmQueryBuilder {
public:
    explicit TSWMFrmQueryBuilderFktAQ(ui::Component* owner);
    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

private:
    ui::Edit* edNumerFkt = nullptr;
};

}  // namespace swm
