#pragma once
// The lease system's preview of one contract: the contract, the rent of the annex in force,
// the property and the main lessee above; instalments of a year, lessees, invoices and the
// annexes on tabs below (no annex tab for a contract never amended).
// Controls: TSWMDisplayKontoLE.form, TSWMFrmListaRatLE.form, TSWMFrmListaAnkLE.form.
#include <memory>

#include "data/DataSource.h"
#include "swm/forms/TSWMDisplayKonto.h"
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
class TSWMFrmListaRatLE : public TSWMFrmListaRat {
public:
    explicit TSWMFrmListaRatLE(ui::Component* owner = nullptr);
    // Keeps the account and lists its instalments of the year in edYear.
    void setKontoID(const KontoID& konto);
    bool getCalcText(const std::string& column, std::string& text) override;
    void afterOpen() override;
    void edYearKeyPress(ui::Component* sender, char32_t& key);
    ui::Edit* yearEdit() const { return edYear; }

private:
    void reload();
    ui::Edit* edYear = nullptr;
    KontoID konto_;
};

// The contract itself and its annexes.
class TSWMFrmListaAnkLE : public TSWMFrmGrid {
public:
    explicit TSWMFrmListaAnkLE(ui::Component* owner = nullptr);
    bool getCalcText(const std::string& column, std::string& text) override;
    void afterOpen() override;
};

class TSWMDisplayKontoLE : public TSWMDisplayKonto {
public:
    explicit TSWMDisplayKontoLE(ui::Component* owner = nullptr);
    ~TSWMDisplayKontoLE() override;
    void loadKonto(const KontoID& konto) override;
    void FormShow(ui::Component* sender);
    // Enter moves to the next control, except in a year edit, which lists that year.
    void FormKeyPressLE(ui::Component* sender, char32_t& key);

    // "Jednorazowa", "Kwartalna", "Miesięczna", "Roczna" for J, K, M, R; empty otherwise.
    static std::string skalaText(const std::string& rodzajOpl);

private:
    ui::Edit* edSkala = nullptr;
    ui::Edit* edDzierNazwa = nullptr;
    ui::Edit* edDzierAdres = nullptr;
    ui::TabSheet* tsRaty = nullptr;
    ui::TabSheet* tsDzierzawcy = nullptr;
    ui::TabSheet* tsFaktury = nullptr;
    ui::TabSheet* tsAneksy = nullptr;
    TSWMFrmListaRatLE* frmListaRat = nullptr;
    TSWMFrmListaPlat* frmListaPlat = nullptr;
    TSWMFrmListaFaktur* frmListaFaktur = nullptr;
    TSWMFrmListaAnkLE* frmAneksy = nullptr;
    data::DataSource dsKonto;
    std::unique_ptr<mng::StreamDB> stream_;
};

}  // namespace swm
