#pragma once
// The payment-order window: the operator completes an order handed in by the caller and
// prints it on slips, appends it to the home-banking file or only registers it; the count
// and sum of the session and of the day stand below. Controls: TfmPrzelew.form.
#include <string>

#include "core/Currency.h"
#include "payments/Przelew.h"
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
class CheckBox;
class ComboBox;
class DateTimePicker;
class Edit;
class Label;
}  // namespace ui

namespace przelewy {

// The caller's options for the order window.
struct PrzelParams {
    std::string prefiks;          // put in front of the title (the TY tag on the tax slip) at print time
    bool zachowajWybory = false;  // keep the window's remembered kind, output and slip
    bool stalaKwota = false;      // the amount may not be changed
};

// Groups of four characters counted from the right, blanks removed first.
std::string grupujRachunek(const std::string& account);

class TfmPrzelew : public ui::Form {
public:
    explicit TfmPrzelew(ui::Component* owner);
    ~TfmPrzelew() override;

    // Issue mode: the window for the order (in and out); the id of the first order it
    // registered, -1 when none.
    int wystaw(TPrzelew& order, const PrzelParams* options);

    void doPrzelewu(TPrzelew& order);
    void zPrzelewu(const TPrzelew& order);
    bool sprawdz();
    bool drukujPrzelew();
    bool zapiszPrzekaz();
    void odswiezStatystyki();

    bool wystawianie() const { return wystawianie_; }
    int pierwszyId() const { return pierwszyId_; }
    int licznikSesji() const { return licznikSesji_; }
    core::Currency sumaSesji() const { return sumaSesji_; }
    const TPrzelew& przelew() const { return przelew_; }
    bool podatkowy() const;

    ui::ComboBox* cbWplata = nullptr;
    ui::ComboBox* cbFormularz = nullptr;
    ui::Button* sbKonfig = nullptr;
    ui::Edit* edWrzNazwa1 = nullptr;
    ui::Edit* edWrzRachunek = nullptr;
    ui::Edit* edWrzBank = nullptr;
    ui::Edit* edWrzLK = nullptr;
    ui::Button* sbWrzWybierz = nullptr;
    ui::Edit* edDlzNazwa1 = nullptr;
    ui::Edit* edDlzRachunek = nullptr;
    ui::Edit* edDlzBank = nullptr;
    ui::Edit* edDlzLK = nullptr;
    ui::Button* sbDlzWybierz = nullptr;
    TNumEdit* nedKwota = nullptr;
    ui::DateTimePicker* dtDataWyst = nullptr;
    ui::Label* laTytul = nullptr;
    ui::ComboBox* cbTytulem = nullptr;
    ui::Edit* edPodatID = nullptr;
    ui::Label* laTypID = nullptr;
    ui::ComboBox* cbIdTyp = nullptr;
    ui::Label* laOkres = nullptr;
    ui::Edit* edOkresRok = nullptr;
    ui::ComboBox* cbOkresTyp = nullptr;
    ui::Edit* edOkresNr = nullptr;
    ui::Label* laSymbol = nullptr;
    ui::Edit* edSymbol = nullptr;
    ui::Label* laZobow = nullptr;
    ui::Edit* edZobow = nullptr;
    ui::CheckBox* ckDataDruk = nullptr;
    ui::CheckBox* ckPrzekEl = nullptr;
    ui::Label* lbSS = nullptr;
    ui::Label* lbIS = nullptr;
    ui::Label* lbSD = nullptr;
    ui::Label* lbID = nullptr;
    ui::Button* bbInfo = nullptr;
    ui::Button* bbWrite = nullptr;
    ui::Button* bbDrukuj = nullptr;
    ui::Button* bbClose = nullptr;

private:
    void FormShow(ui::Component*);
    void on_data_changed(ui::Component*);
    void cbFormularzChange(ui::Component*);
    void cbWplataChange(ui::Component*);
    void ckPrzekElClick(ui::Component*);
    void bbDrukujClick(ui::Component*);
    void bbWriteClick(ui::Component*);
    void bbInfoClick(ui::Component*);
    void sbKonfigClick(ui::Component*);
    void sbDlzWybierzClick(ui::Component*);
    void sbWrzWybierzClick(ui::Component*);
    void okres_key_check(ui::Component* sender, char32_t& key);
    void edOkresNrExit(ui::Component*);
    void ustawTypId(char letter);
    std::string tytulZPol();

    bool wystawianie_ = false;
    TPrzelew przelew_;
    int pierwszyId_ = -1;
    bool zamknijPoDruku_ = false;
    std::string prefiksTytulu_;
    bool zachowajWybory_ = false;
    int licznikSesji_ = 0;
    core::Currency sumaSesji_;
};

}  // namespace przelewy
