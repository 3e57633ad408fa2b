#pragma once
// The property-tax searches (by taxpayer, by the property's address, by addressee or proxy)
// and their lists of units; each serves system 4096 or 32, the one it was made for.
// Controls: TSWMFrmQueryBuilderAdrTX.form, TSWMFrmQueryBuilderPnmTX.form,
// TSWMFrmListaKontTX.form, TSWMFrmListaKontPnmTX.form.
#include "swm/forms/TSWMFrmListaKont.h"
#include "swm/forms/TSWMFrmQueryBuilderPdm.h"

namespace ui {
class Edit;
}

namespace swm {

class TSWMFrmQueryBuilderPdmTX : public TSWMFrmQueryBuilderPdm {
public:
    TSWMFrmQueryBuilderPdmTX(ui::Component* owner, mng::SysID system)
        : TSWMFrmQueryBuilderPdm(owner), system_(system) {}
    mng::Query buildQuery() override;

private:
    mng::SysID system_;
};

class TSWMFrmQueryBuilderAdrTX : public TSWMFrmQueryBuilder {
public:
    TSWMFrmQueryBuilderAdrTX(ui::Component* owner, mng::SysID system);
    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

private:
    mng::SysID system_;
    ui::Edit* edUlica = nullptr;
    ui::Edit* edDom = nullptr;
    ui::Edit* edLokal = nullptr;
    ui::Edit* edMiasto = nullptr;
    ui::Edit* edKod = nullptr;
    ui::Edit* edPoczta = nullptr;
};

class TSWMFrmQueryBuilderPnmTX : public TSWMFrmQueryBuilder {
public:
    TSWMFrmQueryBuilderPnmTX(ui::Component* owner, mng::SysID system);
    void focusFirst() override;
    void setSearchText(const std::string& text) override;
    void showNotFound() override;
    mng::Query buildQuery() override;

private:
    mng::SysID system_;
    ui::Edit* edNazwa = nullptr;
    ui::Edit* edUlica = nullptr;
    ui::Edit* edDom = nullptr;
    ui::Edit* edLokal = nullptr;
    ui::Edit* edKod = nullptr;
    ui::Edit* edMiasto = nullptr;
};

// Units found by taxpayer: only the current units of the list's system are shown.
class TSWMFrmListaKontTX : public TSWMFrmListaKont {
public:
    TSWMFrmListaKontTX(ui::Component* owner, mng::SysID system);
    bool getCalcText(const std::string& column, std::string& text) override;
    void afterOpen() override;
    mng::SysID getSysID() const override { return system_; }

protected:
    bool wspolneKolumny(const std::string& column, std::string& text);

private:
    mng::SysID system_;
};

// Units found by the property's address: the taxpayer from the owner row's person.
class TSWMFrmListaKontAdrTX : public TSWMFrmListaKontTX {
public:
    using TSWMFrmListaKontTX::TSWMFrmListaKontTX;
    bool getCalcText(const std::string& column, std::string& text) override;
};

// Units found by addressee or proxy: every unit the search returned.
class TSWMFrmListaKontPnmTX : public TSWMFrmListaKont {
public:
    TSWMFrmListaKontPnmTX(ui::Component* owner, mng::SysID system);
    bool getCalcText(const std::string& column, std::string& text) override;
    mng::SysID getSysID() const override { return system_; }

private:
    mng::SysID system_;
};

}  // namespace swm
