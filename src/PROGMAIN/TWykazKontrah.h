#pragma once
// "Wykaz stałych płatników Velmora": the register's persons and entities with each address
// at which they paid a fee, filtered on the rows read by kind, name and category; from a
// row: the register's edit dialog, the payer's fees, the listings of the payer's fees at
// that address, and the printed list of payers. Rows are read again at every activation.
// Controls: TWykazKontrah.form.
#include "baseforms/T_FGRID.h"

#include "data/DataSource.h"

#include <memory>

namespace data {
class DataSet;
}
namespace mng {
class StreamDB;
}
namespace ui {
class CheckBox;
class DBLookupComboBox;
class Edit;
class Label;
class MenuItem;
class PopupMenu;
class RadioGroup;
class Column;
}  // namespace ui

class TWykazKontrah : public T_FGRID {
public:
    explicit TWykazKontrah(ui::Component* owner = nullptr);
    ~TWykazKontrah() override;

    // The address of the current row of a payers' dataset, postcode and post office first.
    static std::string addressText(data::DataSet& rows);
    // The payers with a fee recorded at the row's address, in name order.
    static const char* payersSQL();

    bool canClose() override { return true; }
    bool canCancel() override { return true; }
    bool save() override { return true; }
    bool edit() override;
    bool remove() override { return true; }

    mng::StreamDB& payers();

    ui::RadioGroup* rgOsoby;
    ui::Edit* edNazwa;
    ui::Label* lbKategoria;
    ui::DBLookupComboBox* cbKategoria;
    ui::Button* btZastosuj;
    ui::CheckBox* cbBezOplat;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Edycjadanych1;
    ui::MenuItem* miWykazoplat1;
    ui::MenuItem* miRaportDlaPlatnika;
    ui::MenuItem* Wydruklistykontrahentw1;

private:
    void btZastosujClick(ui::Component* sender);
    void miWykazoplat1Click(ui::Component* sender);
    void miRaportDlaPlatnikaClick(ui::Component* sender);
    void Wydruklistykontrahentw1Click(ui::Component* sender);
    void FormActivate(ui::Component* sender);
    void rgOsobyClick(ui::Component* sender);
    void cbKategoriaClick(ui::Component* sender);
    void Edycjadanych1Click(ui::Component* sender);
    void dgrDataGetCellText(ui::Component* sender, ui::Column& column, std::string& text);

    std::unique_ptr<mng::StreamDB> payers_;
    std::unique_ptr<mng::StreamDB> categories_;
    data::DataSource m_DS;
    data::DataSource dsKategorie;
    int category_ = 0;
};
