#pragma once
// The preview of one vehicle-tax card: its number and payer, the tax of the year (sums of
// the dues procedure for the year of vh_rok, else 2009), the dues lines per vehicle and the
// card's payers.
// Controls: TSWMDisplayKontoVH.form, TSWMFrmListaRatVH.form.
#include <memory>
#include <string>

#include "data/DataSource.h"
#include "swm/forms/TSWMDisplayKonto.h"
#include "swm/forms/TSWMFrmGrid.h"

namespace mng {
class QueryDB;
class StreamDB;
}  // namespace mng
namespace ui {
class Edit;
class TabSheet;
}  // namespace ui

namespace swm {

class TSWMFrmListaRatVH : public TSWMFrmGrid {
public:
    explicit TSWMFrmListaRatVH(ui::Component* owner = nullptr);
    void afterOpen() override;
};

class TSWMDisplayKontoVH : public TSWMDisplayKonto {
public:
    explicit TSWMDisplayKontoVH(ui::Component* owner = nullptr);
    ~TSWMDisplayKontoVH() override;
    void loadKonto(const KontoID& konto) override;
    void FormShow(ui::Component* sender);
    const std::string& rok() const { return rok_; }

private:
    std::unique_ptr<mng::QueryDB> query_;
    std::unique_ptr<mng::StreamDB> stream_;
    data::DataSource dsKonto;
    std::string rok_;
    TSWMFrmListaRatVH* frmListaRat = nullptr;
    TSWMFrmListaPlat* frmListaPlat = nullptr;
    ui::TabSheet* tsRaty = nullptr;
    ui::TabSheet* tsWlasciciele = nullptr;
    ui::Edit* eNumer = nullptr;
    ui::Edit* eNazwa = nullptr;
    ui::Edit* eAdres = nullptr;
    ui::Edit* eUlgi = nullptr;
};

// The preview as the display of system 24 (a maker already set stays).
void registerDisplayKontoVH();

}  // namespace swm
