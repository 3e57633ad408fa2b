#pragma once
// The vehicle-tax searches (by person, by registration number) and their lists of cards.
// Controls: TSWMFrmQueryBuilderRejVH.form, TSWMFrmListaKontVH.form, TSWMFrmListaKontRejVH.form.
#include "swm/forms/TSWMFrmListaKont.h"
#include "swm/forms/TSWMFrmQueryBuilderPdm.h"

namespace ui {
class Edit;
}

namespace swm {

class TSWMFrmQueryBuilderPdmVH : public TSWMFrmQueryBuilderPdm {
public:
    using TSWMFrmQueryBuilderPdm::TSWMFrmQueryBuilderPdm;
    mng::Query buildQuery() override;
};

// Up to 8 characters of a registration number, upper-cased: 8 compare equal, fewer begin it.
class TSWMFrmQueryBuilderRejVH : public TSWMFrmQueryBuilder {
public:
    explicit TSWMFrmQueryBuilderRejVH(ui::Component* owner);
    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

private:
    ui::Edit* edNumerRej = nullptr;
};

class TSWMFrmListaKontVH : public TSWMFrmListaKont {
public:
    explicit TSWMFrmListaKontVH(ui::Component* owner);
    bool getCalcText(const std::string& column, std::string& text) override;
    mng::SysID getSysID() const override { return mng::SysID(24); }

protected:
    struct PoRejestracji {};
    TSWMFrmListaKontVH(ui::Component* owner, PoRejestracji);
};

class TSWMFrmListaKontRejVH : public TSWMFrmListaKontVH {
public:
    explicit TSWMFrmListaKontRejVH(ui::Component* owner) : TSWMFrmListaKontVH(owner, PoRejestracji{}) {}
};

}  // namespace swm
