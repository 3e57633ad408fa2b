#pragma once
// "Ustawienia programu": edits part of the program settings (Parametry) and sets the
// number the next fee gets. Controls: T_UstawieniaFRM.form.
#include "baseforms/T_FEDITONE.h"

class TNumEdit;

namespace ui {
class CheckBox;
class Edit;
class GroupBox;
class PageControl;
class RadioGroup;
class SpeedButton;
class TabSheet;
}  // namespace ui

class T_UstawieniaFRM : public T_FEDITONE {
public:
    explicit T_UstawieniaFRM(ui::Component* owner = nullptr);

    bool save() override;
    bool canCancel() override;

    // The right that lets an operator set the fee counter (the system's administration).
    static constexpr const char* kCounterRight = "ADM";

    ui::PageControl* pcUstawienia;
    ui::TabSheet* tsTab1;
    TNumEdit* edMinOplata;
    ui::CheckBox* cbEdWz;
    ui::Edit* edSciezkaBazy;
    ui::SpeedButton* sbSciezkaBazy;
    ui::CheckBox* cbZapisKolejki;
    ui::Edit* edSciezkaKolejki;
    ui::SpeedButton* SpeedButton1;
    ui::Edit* edKodWyc;
    TNumEdit* edNumer;
    ui::Button* BitBtn2;
    ui::RadioGroup* rgUNO;
    TNumEdit* edSaldo;
    TNumEdit* edRok;

private:
    void FormShow(ui::Component* sender);
    void cbZapisKolejkiClick(ui::Component* sender);
    void SpeedButton1Click(ui::Component* sender);
    void sbSciezkaBazyClick(ui::Component* sender);
    void BitBtn2Click(ui::Component* sender);
    // The number the next fee gets, from the generator.
    void showNextNumber();
    bool filled_ = false;
};
