#pragma once
// The category dictionary of the older register: the list (TFNM_SlKateg.form) and the
// entry of a new category (TFNM_SKEdit.form), both over the data module's category query.
#include "baseforms/T_FEDITONE.h"
#include "baseforms/T_FGRID.h"

class TDM_NM;

namespace ui {
class DBEdit;
class Label;
}  // namespace ui

class TFNM_SlKateg : public T_FGRID {
public:
    explicit TFNM_SlKateg(TDM_NM& dm, ui::Component* owner = nullptr);
};

class TFNM_SKEdit : public T_FEDITONE {
public:
    explicit TFNM_SKEdit(TDM_NM& dm, ui::Component* owner = nullptr);

    // The new row gets its id from NM_NEWIDKAT and is written and committed. A failure
    // rolls back, is shown, and keeps the window with what was typed.
    bool save() override;
    // Drops the new row and rolls back.
    bool canCancel() override;
    bool canClose() override;

    ui::Label* Label1;
    ui::DBEdit* edNazwa;

private:
    void FormActivate(ui::Component* sender);
    TDM_NM& dm_;
    bool rowOpen_ = false;  // the new row is being typed (also after a failed save)
};
