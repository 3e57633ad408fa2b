#pragma once
// The perpetual-usufruct system's preview of one contract: the document, the annual fee,
// the property, the main usufructuary and the first fee above; instalments and fee
// components of a year, usufructuaries and invoices on tabs below.
// Controls: TSWMDisplayKontoPU.form, TSWMFrmListaRatPU.form, TSWMFrmListaSklPU.form.
#include <memory>

#include "data/DataSource.h"
#include "swm/forms/TSWMDisplayKontoUm.h"
#include "swm/forms/TSWMFrmGrid.h"

namespace mng {
class StreamDB;
}
namespace ui {
class Edit;
class TabSheet;
}  // namespace ui

namespace swm {

// The instalments of one contract and the year in edYear (the current year at first).
class TSWMFrmListaRatPU : public TSWMFrmListaRat {
public:
    explicit TSWMFrmListaRatPU(ui::Component* owner = nullptr);
    void setKonto(const KontoID& konto);
    bool getCalcText(const std::string& column, std::string& text) override;
    void afterOpen() override;
    void edYearKeyPress(ui::Component* sender, char32_t& key);
    ui::Edit* yearEdit() const { return edYear; }

private:
    void reload();
    ui::Edit* edYear = nullptr;
    KontoID konto_;
};

// The fee components of one contract in force in the year of edYear.
class TSWMFrmListaSklPU : public TSWMFrmGrid {
public:
    explicit TSWMFrmListaSklPU(ui::Component* owner = nullptr);
    void setKonto(const KontoID& konto);
    bool getCalcText(const std::string& column, std::string& text) override;
    void afterOpen() override;
    void edYearKeyPress(ui::Component* sender, char32_t& key);
    ui::Edit* yearEdit() const { return edYear; }
    // The land register holds a single commune: parcels are shown without it.
    bool jednaGmina() const { return jednaGmina_; }

private:
    void reload();
    ui::Edit* edYear = nullptr;
    KontoID konto_;
    bool jednaGmina_ = true;
};

class TSWMDisplayKontoPU : public TSWMDisplayKontoUm {
public:
    explicit TSWMDisplayKontoPU(ui::Component* owner = nullptr);
    ~TSWMDisplayKontoPU() override;
    void loadKonto(const KontoID& konto) override;

private:
    ui::Edit* edAdres = nullptr;
    ui::Edit* edUzytNazwa = nullptr;
    ui::Edit* edUzytAdres = nullptr;
    ui::TabSheet* tsSkladniki = nullptr;
    ui::TabSheet* tsUzytkownicy = nullptr;
    TSWMFrmListaRatPU* frmListaRat = nullptr;
    TSWMFrmListaSklPU* frmListaSkl = nullptr;
};

}  // namespace swm
