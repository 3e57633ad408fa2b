#pragma once
// "Edycja danych upomnienia": the current reminder of the ledger data module's reminder
// dataset, its positions and their totals; the operator sets its state and receipt date
// (DATAPOTW, Delete empties it). The changes stay in the dataset's cache until "Zapisz"
// applies them; a row the database refuses is shown and the dialog stays open. "Anuluj" drops
// them. Controls: T_FEdUpom.form.
#include "baseforms/T_FEDITONE.h"
#include "data/DataSource.h"

class TDM_INTF;
class TNumEdit;
namespace ui {
class DateTimePicker;
class DBEdit;
class DBGrid;
class DBRadioGroup;
class Edit;
class Label;
class Panel;
}  // namespace ui

class T_FEdUpom : public T_FEDITONE {
public:
    // The data module stays the caller's.
    explicit T_FEdUpom(TDM_INTF& dm);
    ~T_FEdUpom() override;

    bool canCancel() override;
    bool save() override;

    ui::Panel* m_NaglPA;
    ui::Label* lbNrUp;
    ui::DBEdit* edNrUp;
    ui::Label* m_OsobaLB;
    ui::DBEdit* m_OsobaED;
    ui::Label* lbDataWyst;
    ui::DBEdit* edDataWust;
    ui::Label* lbNalK;
    ui::DBEdit* edNalK;
    ui::DBRadioGroup* rgStatus;
    ui::DBGrid* gZalUp;
    ui::DateTimePicker* dtpDataOdb;
    ui::DBEdit* edDataOdb;
    TNumEdit* edSumKw;
    TNumEdit* edSumOds;

private:
    void FormShow(ui::Component* sender);
    void dtpDataOdbCloseUp(ui::Component* sender);
    void edDataOdbKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void edytuj();

    TDM_INTF& dm_;
    data::DataSource dsUpom;
    data::DataSource dsZalup;
};
