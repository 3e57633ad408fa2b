#pragma once
// The lease system's searches: by the property's address and contract, by invoice, by
// parcel and by person. Each lists contracts with their main lessee (the person search:
// with any current lessee) and offers the contract status.
// Controls: TSWMFrmQueryBuilderAdrLE.form, ...FktLE.form, ...DzkLE.form, ...PdmLE.form.
#include <memory>

#include "swm/Konto.h"
#include "swm/forms/TSWMFrmQueryBuilderUmowy.h"

namespace ui {
class ComboBox;
class Edit;
}  // namespace ui

namespace swm {

class TSWMFrmQueryBuilderAdrLE : public TSWMFrmQueryBuilder {
public:
    explicit TSWMFrmQueryBuilderAdrLE(ui::Component* owner);
    ~TSWMFrmQueryBuilderAdrLE() override;
    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

private:
    ui::Edit* edUlica = nullptr;
    ui::Edit* edDom = nullptr;
    ui::Edit* edUmowaNr = nullptr;
    ui::Edit* edTeczkaNr = nullptr;
    ui::ComboBox* cbStatus = nullptr;
    std::unique_ptr<StatusKonta::Combo> status_;
};

class TSWMFrmQueryBuilderFktLE : public TSWMFrmQueryBuilderFktUm {
public:
    explicit TSWMFrmQueryBuilderFktLE(ui::Component* owner);
};

class TSWMFrmQueryBuilderDzkLE : public TSWMFrmQueryBuilderDzkUm {
public:
    explicit TSWMFrmQueryBuilderDzkLE(ui::Component* owner);
};

class TSWMFrmQueryBuilderPdmLE : public TSWMFrmQueryBuilderPdmUm {
public:
    explicit TSWMFrmQueryBuilderPdmLE(ui::Component* owner);
};

}  // namespace swm
