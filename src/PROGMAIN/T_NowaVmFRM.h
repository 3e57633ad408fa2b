#pragma once
// The one fee form: new fees (NowaVmCtrl) and the fee edit (EdycjaVmCtrl). Holds the fee
// of a new registration in its own client dataset; the edit binds m_OplataDS elsewhere.
#include "core/Currency.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

namespace ui {
class Button;
class DBCheckBox;
class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;
class DateTimePicker;
class Edit;
class GroupBox;
class Label;
class Panel;
}  // namespace ui
class TNumEdit;

class T_NowaVmFRM : public ui::Form {
public:
    explicit T_NowaVmFRM(ui::Component* owner = nullptr);
    ~T_NowaVmFRM() override;

    // Checks the fee of m_OplataDS; a failure is shown, focused and gives false.
    bool validate();

    // Values of the amount edits (two decimals); set shows the amount in them.
    static core::Currency amountOf(TNumEdit& edit);
    static void setAmount(TNumEdit& edit, core::Currency value);
    // Checks that every amount edit holds a number; false after a warning.
    bool checkAmounts();

    // The fee's current kind in the kinds' dataset (moved to it); false when none.
    bool locateKind();

    data::ClientDataSet m_OplataCD;
    data::DataSource m_OplataDS;
    data::DataSource m_RodzajDS;

    ui::DateTimePicker* m_DataDTP;
    ui::DateTimePicker* m_DataDokDTP;
    ui::DBEdit* m_NazwiskoTE;
    ui::DBEdit* m_AdresTE;
    ui::Button* btWybOsobe;
    ui::DBLookupComboBox* cbRodzaj;
    ui::DBCheckBox* m_ZwrotDBCB;
    ui::DBRadioGroup* dbFormaWplaty;
    ui::DBEdit* DBEdit3;
    ui::Panel* m_WekselTP;
    TNumEdit* m_PodstawaNE;
    TNumEdit* m_StawkaNE;
    TNumEdit* m_NalNE;
    TNumEdit* m_KwotaNE;
    TNumEdit* m_OdsNE;
    ui::DBEdit* DBEdit4;
    ui::Label* lbOperator;
    ui::Label* lbOstatnia;
    ui::Button* bbCancel;
    ui::Button* btZapiszWielokrotnie;
    ui::Button* m_ZapiszBB;

private:
    void m_DataDTPChange(ui::Component* sender);
    void cbRodzajClick(ui::Component* sender);
    void m_StawkaNEExit(ui::Component* sender);
    void bbCancelClick(ui::Component* sender);
    void showWeksel(bool on);
};
