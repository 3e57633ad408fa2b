#pragma once
// Browse and edit over several records: mode 0 browses (navigator, "Zmień", "Zamknij"),
// modes 1 and 2 edit one record ("Zapisz", "Anuluj"). Controls: T_FEDITMULTI.form.
#include "T_FEDITEXT.h"

namespace ui {
class DBNavigator;
class SpeedButton;
}  // namespace ui

class T_FEDITMULTI : public T_FEDITEXT {
public:
    explicit T_FEDITMULTI(ui::Component* owner = nullptr);

    void setViewOnly(bool viewOnly) override;
    virtual void setMode(int mode);
    virtual void modeChanged();
    virtual bool beginEdit();
    virtual void select();

    int mode() const { return mode_; }

    ui::SpeedButton* sbSelect;
    ui::DBNavigator* dnaSkipper;
    ui::Button* bbEdit;

protected:
    void bbWriteClick(ui::Component* sender) override;
    void bbCancelClick(ui::Component* sender) override;

private:
    void FormShow(ui::Component* sender);
    void bbEditClick(ui::Component* sender);
    void sbSelectClick(ui::Component* sender);
    int mode_ = 0;
};
