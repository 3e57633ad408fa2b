#pragma once
// The owner dialog "Edycja właściciela": one edit row (made by its controller) with the
// person, role, share, period and representative; a role dictionary G, I, B.
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

namespace ui {
class Button;
class CheckBox;
class DBEdit;
class DBLookupComboBox;
class DateTimePicker;
class GroupBox;
class Label;
class Panel;
}  // namespace ui

class T_WybWlascFRM : public ui::Form {
public:
    explicit T_WybWlascFRM(ui::Component* owner = nullptr);
    ~T_WybWlascFRM() override;

    // "Zapisz" enabled exactly when the edit row has a role and a name.
    void ready2Commit();
    // Enables or disables the representative's labels, edits and button.
    void enablePel(bool on);

    data::ClientDataSet m_EditCD;
    data::DataSource m_EditDS;
    data::ClientDataSet m_StatCD;
    data::DataSource m_StatDS;
    // Pointed by the controller at the account editor's owners list.
    data::DataSource m_ListaDS;

    ui::Button* bbWrite;
    ui::Button* bbCancel;
    ui::DBEdit* m_NazwaDBE;
    ui::Button* m_OsobaBT;
    ui::DBLookupComboBox* m_StatLCB;
    ui::DBEdit* m_UdzLDBE;
    ui::DBEdit* m_UdzMDBE;
    ui::DateTimePicker* m_OdDTP;
    ui::DateTimePicker* m_DoDTP;
    ui::GroupBox* gbPel;
    ui::CheckBox* m_PelCB;
    ui::Button* m_PelBT;

private:
    void openStat();
    void FormShow(ui::Component* sender);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void m_StatLCBKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);

    std::vector<ui::Control*> pel_;
};
