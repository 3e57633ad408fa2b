#pragma once
// The lease system's preview of one contract: the contract, the rent of the annex in force,
// the property and the main lessee above; instalments of a year, lessees, invoices and the
// annexes on tabs below (no annex tab for a contract never amended).
// Controls: TSWMDisplayKontoLE.form, TSWMFrmListaRatLE.form, TSWMFrmListaAnkLE.form.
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

class TSWMDisplayKontoLE : public TSWMDisplayKontoUm {
public:
    explicit TSWMDisplayKontoLE(ui::Component* owner = nullptr);
    ~TSWMDisplayKontoLE() override;
    void loadKonto(const KontoID& konto) override;

    // "Jednorazowa", "Kwartalna", "Miesięczna", "Roczna" for J, K, M, R; empty otherwise.
    static std::string skalaText(const std::string& rodzajOpl);

private:
    ui::Edit* edSkala = nullptr;
    ui::Edit* edDzierNazwa = nullptr;
    ui::Edit* edDzierAdres = nullptr;
    ui::TabSheet* tsDzierzawcy = nullptr;
    ui::TabSheet* tsAneksy = nullptr;
    TSWMFrmListaRatLE* frmListaRat = nullptr;
    TSWMFrmListaAnkLE* frmAneksy = nullptr;
};

}  // namespace swm
