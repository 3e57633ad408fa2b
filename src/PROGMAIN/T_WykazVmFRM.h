#pragma once
// "Wykaz Velmora": the window of the fee list; its controller (WykazVmCtrl) wires the
// buttons. Controls: T_WykazVmFRM.form.
#include "data/DataSource.h"
#include "ui/Form.h"

namespace ui {
class Button;
class ComboBox;
class DBGrid;
class DateTimePicker;
}  // namespace ui

class T_WykazVmFRM : public ui::Form {
public:
    explicit T_WykazVmFRM(ui::Component* owner = nullptr);
    ~T_WykazVmFRM() override;

    data::DataSource m_DS;
    data::DataSource m_WyciagDS;

    ui::DateTimePicker* dtDataPocz;
    ui::DateTimePicker* dtDataKon;
    ui::ComboBox* cbPorzadek;
    ui::ComboBox* cbWyciag;
    ui::Button* m_FiltrBB;
    ui::Button* m_DodOpcjeBB;
    ui::DBGrid* dgrData;
    ui::Button* m_ZmienBB;
    ui::Button* m_UsunBB;
    ui::Button* m_RozliczBB;
    ui::Button* m_ZestawieniaBB;
    ui::Button* m_ZakonczBB;

    // "Zmień" and "Usuń" exactly while the list holds a row.
    void m_DSDataChange();
};
