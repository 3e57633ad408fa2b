#pragma once
// A grid form: rows in dgrData, "Dodaj", "Zmień" (also a double click) and "Usuń" run
// append(), edit() and remove(); "Zapisz" becomes enabled once one of them changed data.
// Controls: T_FGRID.form.
#include "T_FEDITEXT.h"

namespace ui {
class DBGrid;
}

class T_FGRID : public T_FEDITEXT {
public:
    explicit T_FGRID(ui::Component* owner = nullptr);

    void setViewOnly(bool viewOnly) override;
    virtual bool append();
    virtual bool edit();
    virtual bool remove();
    virtual void choose();

    void updateButtons(bool allow, bool enableWrite);
    bool selectionMode = false;

    ui::DBGrid* dgrData;
    ui::Button* bbAppend;
    ui::Button* bbEdit;
    ui::Button* bbDelete;

private:
    // Buttons off while the operation runs, back on after it (also when it fails).
    void run(bool (T_FGRID::*operation)());
    void FormShow(ui::Component* sender);
    void bbAppendClick(ui::Component* sender);
    void bbEditClick(ui::Component* sender);
    void bbDeleteClick(ui::Component* sender);
};
