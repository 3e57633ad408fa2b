#pragma once
// The new sub-account dialog "Tworzenie konta księgowego": one edit row (made by its
// controller) and the liabilities of the account's system without a sub-account of it.
#include <memory>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

namespace mng {
class StreamDB;
}
namespace ui {
class Button;
class DBEdit;
class DBLookupComboBox;
class DateTimePicker;
class Edit;
}  // namespace ui

class T_WybKontaKFRM : public ui::Form {
public:
    explicit T_WybKontaKFRM(ui::Component* owner = nullptr);
    ~T_WybKontaKFRM() override;

    // Shows the account, opens the liabilities offered and shows the dialog.
    int showModal();
    // "Zapisz" enabled exactly when a liability is chosen.
    void ready2Commit();
    mng::StreamDB& zobowiazania() { return *zob_; }

    data::ClientDataSet m_EditCD;
    data::DataSource m_EditDS;
    data::DataSource m_ZobDS;
    // Pointed by the controller at the account editor's sub-account list.
    data::DataSource m_ListaDS;

    ui::Button* bbWrite;
    ui::Button* bbCancel;
    ui::Edit* m_SysED;
    ui::Edit* m_KontoED;
    ui::DBLookupComboBox* m_SlZobLCB;
    ui::DBEdit* m_UdzLDBE;
    ui::DBEdit* m_UdzMDBE;
    ui::DateTimePicker* m_OdDTP;
    ui::DateTimePicker* m_DoDTP;
    ui::DBEdit* m_OpisDBE;

private:
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void m_SlZobLCBKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);

    std::unique_ptr<mng::StreamDB> zob_;
};
