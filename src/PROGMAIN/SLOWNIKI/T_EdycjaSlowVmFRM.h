#pragma once
// One fee kind, bound to the dictionary's current row; its controller sets the buttons.
#include "data/DataSource.h"
#include "ui/Form.h"

namespace ui {
class Button;
class DBCheckBox;
class DBEdit;
class Edit;
}  // namespace ui
class TNumEdit;

class T_EdycjaSlowVmFRM : public ui::Form {
public:
    explicit T_EdycjaSlowVmFRM(ui::Component* owner = nullptr);
    ~T_EdycjaSlowVmFRM() override;

    data::DataSource m_DS;

    ui::DBEdit* edNazwa;
    TNumEdit* m_KwotaOplNE;
    ui::DBCheckBox* DBCheckBox1;
    ui::DBCheckBox* DBCheckBox2;
    ui::DBEdit* edKodZobow;
    ui::Button* m_AnulujBB;
    ui::Button* m_ZapiszBB;
};
