#pragma once
// The module settings edited in place: "Zastosuj" copies the controls into
// przelewy::ustawienia and saves the file, "Zamknij" keeps unapplied changes in memory,
// "Anuluj" reads the file again. "Formularz" prints a test sheet of empty forms.
// Controls: TfmParametry.form.
#include <string>

#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
class CheckBox;
class ComboBox;
class Edit;
class Label;
class PageControl;
class SpeedButton;
}  // namespace ui

namespace przelewy {

class TfmKonfigLPT;

class TfmParametry : public ui::Form {
public:
    explicit TfmParametry(ui::Component* owner);

    void pokazUstawienia();
    void zapamietajUstawienia();
    void pokazMarginesy();
    void zapamietajMarginesy();
    // Controls enabled for the chosen sheet.
    void ustawDostepnosc();

    // The code-page list entries (Mazovia, Latin II, Windows, ISO, DHN, ISO-8859-2).
    static int kodStrony(int entry);
    static int pozycjaStrony(int codePage);

    TfmKonfigLPT* konfigLpt() const { return konfigLpt_; }

    ui::PageControl* pcParametry;
    ui::ComboBox* cbLbPrzel;
    ui::Label* laSciezkaDB;
    ui::Edit* edSciezkaDB;
    ui::SpeedButton* sbKatalog;
    ui::Edit* edFontName;
    ui::SpeedButton* sbSelectFont;
    ui::ComboBox* cbKodPL;
    ui::CheckBox* ckDuzeLitery;
    ui::CheckBox* ckDataDruk;
    ui::CheckBox* ckPortLPT;
    ui::Button* btPortLPT;
    ui::CheckBox* ckZlecRach;
    ui::CheckBox* ckOdbRach;
    ui::CheckBox* ckDrukForm;
    TNumEdit* neMargLewy1;
    TNumEdit* neMargLewy2;
    TNumEdit* neMargGorny1;
    TNumEdit* neMargGorny2;
    ui::ComboBox* cbFormatPEl;
    ui::Edit* edFilePEl;
    ui::SpeedButton* sbFilePEl;
    ui::ComboBox* cbKodPEL;
    TNumEdit* nePWierszWys;
    TNumEdit* nePNapisDY;
    TNumEdit* nePLewyMarg;
    TNumEdit* nePBank;
    TNumEdit* nePRachunek;
    TNumEdit* nePSymbolWpl;
    TNumEdit* nePWaluta;
    TNumEdit* nePKwota;
    TNumEdit* nePSzerokosc;
    TNumEdit* nePWysokosc;
    TNumEdit* neQWierszWys;
    TNumEdit* neQNapisDX;
    TNumEdit* neQLewyMarg;
    TNumEdit* neQSzerokosc;
    TNumEdit* neQWysokosc;
    ui::Button* bbSlwTytulem;
    ui::Button* btFormularz;
    ui::Button* btOK;
    ui::Button* btAnuluj;
    ui::Button* btZastosuj;

    // The working copy of the slip font.
    std::string fontNazwa;
    int fontRozmiar = 0;
    unsigned char fontCharset = 1;

private:
    void FormShow(ui::Component* sender);
    void _data_change(ui::Component* sender);
    void _zmiana_formularza(ui::Component* sender);
    void btZastosujClick(ui::Component* sender);
    void btOKClick(ui::Component* sender);
    void btAnulujClick(ui::Component* sender);
    void btFormularzClick(ui::Component* sender);
    void bbSlwTytulemClick(ui::Component* sender);
    void sbSelectFontClick(ui::Component* sender);
    void sbFilePElClick(ui::Component* sender);
    void sbKatalogClick(ui::Component* sender);
    void ckPortLPTClick(ui::Component* sender);
    void btPortLPTClick(ui::Component* sender);

    void pokazFont();

    TfmKonfigLPT* konfigLpt_;
    // Set while the controls are filled from the settings: their changes are no edits.
    bool pokazuje_ = false;
};

}  // namespace przelewy
