#pragma once
// "Odpisywanie/Umarzanie listy należności": the window of a write-off or remission. Its
// controller (OdpUmNalCtrl) fills the list and writes; the window keeps the dates, the
// kind, the type (remembered in the program's INI file) and the sum of the chosen dues.
// Controls: T_OdpUmNalFRM.form.
#include <memory>
#include <string>

#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/DataSource.h"
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
class CheckBox;
class ComboBox;
class DateTimePicker;
class DBLookupComboBox;
class Panel;
}  // namespace ui
namespace kyutils {
class TMyIni;
}

namespace ksiegowy {

class T_ListaNalFRA;

class T_OdpUmNalFRM : public ui::Form {
public:
    explicit T_OdpUmNalFRM(ui::Component* owner = nullptr);
    ~T_OdpUmNalFRM() override;

    void setDataKsg(core::TDateTime d);
    core::TDateTime getDataKsg() const;
    void setDataWyk(core::TDateTime d);
    // The date value 0 when the box is not checked.
    core::TDateTime getDataWyk() const;
    void setRodzajPO(int rodzaj);
    // -1 when no kind is chosen.
    int getRodzajPO() const;
    // The type item from the INI setting ("OdpUmNalFRM", "Typ", default 0).
    void setTyp();
    // Stores the chosen item's index in the INI setting and returns the item's text.
    std::string getTyp();
    void setSuma(core::Currency suma);

    // The list of dues (amount columns and the rate table hidden).
    T_ListaNalFRA* m_ListaNalFRA = nullptr;
    data::DataSource dsSlowPO;
    ui::DateTimePicker* m_DataKsgWplED;
    ui::CheckBox* m_DataWykCB;
    ui::DateTimePicker* m_DataWykWplED;
    ui::DBLookupComboBox* cbRodzajPO;
    ui::ComboBox* m_TypCB;
    ui::Panel* paLista;
    TNumEdit* m_SumaNalED;
    ui::Button* bbWrite;
    ui::Button* bbCancel;

private:
    void FormActivate(ui::Component* sender);
    void FormDeactivate(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void bbCancelClick(ui::Component* sender);
    void m_DataWykCBMouseUp(ui::Component* sender, ui::MouseButton button, ui::ShiftState shift, int x, int y);
    void m_DataWykCBKeyPress(ui::Component* sender, char32_t& key);
    void cbRodzajPOKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);

    std::unique_ptr<kyutils::TMyIni> ini_;
};

}  // namespace ksiegowy
