#pragma once
// "Dodatkowe opcje wyboru opłat": the fee list's further conditions, read from the controls
// as they stand whenever the list is re-read; the dialog itself changes nothing. It lives
// as long as the list, so its controls keep their state between showings.
// Controls: T_WybDodOpcFRM.form.
#include "baseforms/T_FEDITONE.h"
#include "data/DataSource.h"

#include <memory>
#include <string>

struct FeeConditions;
class TDBListFilter;
class TNumEdit;
namespace mng {
class StreamDB;
}
namespace ui {
class CheckBox;
class ComboBox;
class DBLookupComboBox;
class Edit;
class GroupBox;
class Label;
class Panel;
class RadioButton;
}  // namespace ui

class T_WybDodOpcFRM : public T_FEDITONE {
public:
    explicit T_WybDodOpcFRM(ui::Component* owner = nullptr);
    ~T_WybDodOpcFRM() override;

    // Appends the dialog's conditions (and their parameters) and builds the description.
    void conditions(FeeConditions& list);
    const std::string& description() const { return description_; }

    // Without a chosen payer kind the chosen payer goes.
    bool canClose() override;

    int chosenId() const { return chosenId_; }
    const std::string& chosenName() const { return chosenName_; }

    data::DataSource m_RodzajDS;
    data::DataSource m_DS;

    TDBListFilter* lfRodzaje;
    ui::CheckBox* cbRozliczone;
    ui::CheckBox* cbNieRozliczone;
    ui::CheckBox* cbZwroty;
    ui::CheckBox* cbRodzP;
    ui::CheckBox* cbRodzW;
    ui::CheckBox* cbRodzK;
    ui::CheckBox* cbRodzZ;
    ui::CheckBox* cbRodzA;
    ui::CheckBox* cbRodzN;
    ui::CheckBox* cbRodzB;
    ui::CheckBox* cbRodzI;
    ui::GroupBox* gbListaOsob;
    ui::RadioButton* rgOP;
    ui::RadioButton* rgOF;
    ui::RadioButton* rgKateg;
    ui::DBLookupComboBox* cbListaOsob;
    ui::GroupBox* gbNazwa;
    ui::CheckBox* cbNazwa;
    ui::Label* lbNazwa;
    ui::Edit* edNazwa;
    ui::CheckBox* cbSzukajSzeroko;
    ui::CheckBox* cbKwoty;
    ui::Panel* paKwoty;
    TNumEdit* edKwotaOd;
    TNumEdit* edKwotaDo;
    ui::ComboBox* cbWyborOper;

private:
    void FormActivate(ui::Component* sender);
    void rgOPClick(ui::Component* sender);
    void cbListaOsobClick(ui::Component* sender);
    void cbNazwaClick(ui::Component* sender);
    void cbKwotyClick(ui::Component* sender);

    int chosenId_ = 0;
    std::string chosenName_;
    std::string description_;
    std::unique_ptr<mng::StreamDB> kinds_;
    std::unique_ptr<mng::StreamDB> lookup_;
};
