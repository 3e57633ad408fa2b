#pragma once
// "Księgowanie E-Płatności": the dues of an e-transfer (instalments of every account it
// pays), its totals and the booking date. "&Księguj" is the controller's. Controls:
// T_KsiegEPrzOBLIGFRM.form.
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "ui/Form.h"

namespace ui {
class Button;
class DBGrid;
class DateTimePicker;
class Edit;
class Panel;
}  // namespace ui
class TNumEdit;

namespace vxl {

class T_KsiegEPrzOBLIGFRM : public ui::Form {
public:
    explicit T_KsiegEPrzOBLIGFRM(ui::Component* owner = nullptr);
    ~T_KsiegEPrzOBLIGFRM() override;

    void bbCancelClick(ui::Component*);
    void FormActivate(ui::Component*);
    void FormKeyPress(ui::Component*, char32_t& key);

    ui::Panel* paTop;
    ui::Panel* paMain;
    ui::Panel* paBottom;
    ui::DateTimePicker* m_DataKsgDTP;
    ui::Edit* m_DataWykED;
    TNumEdit* m_OdsetkiNE;
    TNumEdit* m_KosztyNE;
    TNumEdit* m_RazemNE;
    ui::DBGrid* m_ListaGR;
    ui::Button* bbCancel;
    ui::Button* bbWrite;
    ui::Button* BitBtn1;

    data::ClientDataSet m_EPrzCD;
    data::DataSource m_EPrzDS;
};

}  // namespace vxl
