#pragma once
// "Odraczanie należności": the window of a deferral. Its controller (UOdrNalCtrl) fills the
// list of dues, keeps the new charges and writes; the window keeps the booking date, the
// write-off letter, the kinds of both steps, the two sums and the table of new charges.
// Controls: T_UOdrNalFRM.form.
#include <memory>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
class ComboBox;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class Panel;
}  // namespace ui

namespace ksiegowy {

class T_ListaNalFRA;

class T_UOdrNalFRM : public ui::Form {
public:
    explicit T_UOdrNalFRM(ui::Component* owner = nullptr);
    ~T_UOdrNalFRM() override;

    void setDataKsg(core::TDateTime d);
    core::TDateTime getDataKsg() const;
    // 'M' for "Umorzenie", else 'O'.
    void setTyp(char litera);
    char getTyp() const;
    // -1 when no kind is chosen.
    void setRodzajOdpUm(int rodzaj);
    int getRodzajOdpUm() const;
    void setRodzajPrz(int rodzaj);
    int getRodzajPrz() const;
    void setSumaNal(core::Currency suma);
    core::Currency getSumaNal() const;
    void setSumaNal2(core::Currency suma);
    core::Currency getSumaNal2() const;

    // The list of dues (interest, total, paid amount and the rate table hidden).
    T_ListaNalFRA* m_ListaNalFRA = nullptr;
    // The new charges, in memory.
    data::ClientDataSet m_OdrCD;
    data::DataSource m_OdrDS;
    data::DataSource dsSlowPO1;
    data::DataSource dsSlowPO2;
    ui::DateTimePicker* m_DataKsgWplED;
    ui::ComboBox* m_TypCB;
    ui::DBLookupComboBox* m_RodzajOdpUmCB;
    ui::DBLookupComboBox* m_RodzajPrzCB;
    ui::Panel* paLista;
    TNumEdit* m_SumaNalED;
    ui::DBGrid* m_OdrGR;
    ui::Button* m_DodajBB;
    ui::Button* m_EdytujBB;
    ui::Button* m_UsunBB;
    TNumEdit* m_SumaNal2ED;
    ui::Button* bbWrite;
    ui::Button* bbCancel;

private:
    void FormActivate(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void bbCancelClick(ui::Component* sender);
    void RodzajKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void m_OdrCDCalcFields(data::DataSet& ds);
};

}  // namespace ksiegowy
