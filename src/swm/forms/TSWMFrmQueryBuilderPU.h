#pragma once
// The perpetual-usufruct system's searches: by person (any current usufructuary), by the
// property's address, contract, file and flat number, by invoice and by parcel, each with
// the contract status.
// Controls: TSWMFrmQueryBuilderPdmPU.form, ...AdrPU.form, ...FktPU.form, ...DzkPU.form.
#include <memory>

#include "swm/Konto.h"
#include "swm/forms/TSWMFrmQueryBuilderUmowy.h"

namespace ui {
class ComboBox;
class Edit;
}  // namespace ui

namespace swm {

class TSWMFrmQueryBuilderPdmPU : public TSWMFrmQueryBuilderPdmUm {
public:
    explicit TSWMFrmQueryBuilderPdmPU(ui::Component* owner);
};

class TSWMFrmQueryBuilderAdrPU : public TSWMFrmQueryBuilder {
public:
    explicit TSWMFrmQueryBuilderAdrPU(ui::Component* owner);
    ~TSWMFrmQueryBuilderAdrPU() override;
    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

    // The trimmed text, '%' appended unless it ends with one or is n or more characters
    // long, upper-cased.
    static std::string wzorzec(const std::string& text, int n);

private:
    ui::Edit* edUlica = nullptr;
    ui::Edit* edDom = nullptr;
    ui::Edit* edLokal = nullptr;
    ui::Edit* edUmowaNr = nullptr;
    ui::Edit* edTeczkaNr = nullptr;
    ui::ComboBox* cbStatus = nullptr;
    std::unique_ptr<StatusKonta::Combo> status_;
};

class TSWMFrmQueryBuilderFktPU : public TSWMFrmQueryBuilderFktUm {
public:
    explicit TSWMFrmQueryBuilderFktPU(ui::Component* owner);
};

class TSWMFrmQueryBuilderDzkPU : public TSWMFrmQueryBuilderDzkUm {
public:
    explicit TSWMFrmQueryBuilderDzkPU(ui::Component* owner);
};

}  // namespace swm
