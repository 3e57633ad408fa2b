#pragma once
// The preview of one property-tax unit: number, name, area and the property's address, the
// last assessment's (up to two) decisions with their amounts, its instalments and the
// unit's current owners.
// Controls: TSWMDisplayKontoTX.form, TSWMFrmListaRatTX.form.
#include <memory>
#include <string>

#include "swm/forms/TSWMDisplayKonto.h"
#include "swm/forms/TSWMFrmGrid.h"

namespace mng {
class QueryDB;
}
namespace ui {
class Edit;
class TabSheet;
}  // namespace ui

namespace swm {

// The instalments of one assessment with the liability codes in words.
class TSWMFrmListaRatTX : public TSWMFrmListaRat {
public:
    explicit TSWMFrmListaRatTX(ui::Component* owner = nullptr);
    // The text holds the unit, year and division as :ID_KONTA_W, :ROK and :ID_PODZIALU.
    void openNaliczenie(const std::string& sql, int konto, int podzial, int rok);
    void afterOpen() override;
    bool getCalcText(const std::string& column, std::string& text) override;
};

// The text of a liability code; empty for a code the list does not name.
std::string txZobowiazanie(const std::string& kod);

class TSWMDisplayKontoTX : public TSWMDisplayKonto {
public:
    explicit TSWMDisplayKontoTX(ui::Component* owner = nullptr);
    ~TSWMDisplayKontoTX() override;
    void loadKonto(const KontoID& konto) override;
    void FormShow(ui::Component* sender);

    // The header's address: street type, street and house number after blanks, the flat
    // after "/" (alone when nothing precedes it).
    static std::string adresNaglowka(const std::string& typ, const std::string& ulica, const std::string& numer,
                                     const std::string& lokal);

private:
    std::unique_ptr<mng::QueryDB> query_;
    TSWMFrmListaRatTX* frmListaRat = nullptr;
    TSWMFrmListaPlat* frmListaPod = nullptr;
    ui::TabSheet* tsRaty = nullptr;
    ui::TabSheet* tsWlasciciele = nullptr;
    ui::Edit* eNumer = nullptr;
    ui::Edit* eAdres = nullptr;
    ui::Edit* eNazwa = nullptr;
    ui::Edit* eObszar = nullptr;
    ui::Edit* eNumerNal_1 = nullptr;
    ui::Edit* eKwota_1 = nullptr;
    ui::Edit* eData_1 = nullptr;
    ui::Edit* eNumerNal_2 = nullptr;
    ui::Edit* eKwota_2 = nullptr;
    ui::Edit* eData_2 = nullptr;
};

// The preview as the display of systems 4096 and 32 (a maker already set stays).
void registerDisplayKontoTX();

}  // namespace swm
