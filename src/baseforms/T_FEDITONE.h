#pragma once
// The one-record edit form: "Zapisz" asks save(), "Anuluj" (Esc) asks canCancel(), every
// close request asks canClose(). In view-only mode "Zapisz" is "Zamknij" and "Anuluj" is
// gone. Controls: T_FEDITONE.form.
#include "T_FBASE.h"

namespace ui {
class Button;
}

class T_FEDITONE : public T_FBASE {
public:
    explicit T_FEDITONE(ui::Component* owner = nullptr);

    virtual void setViewOnly(bool viewOnly);
    virtual bool canClose();
    virtual bool canCancel();
    virtual bool save();

    bool viewOnly() const { return viewOnly_; }

    ui::Button* bbWrite;
    ui::Button* bbCancel;

protected:
    virtual void bbWriteClick(ui::Component* sender);
    virtual void bbCancelClick(ui::Component* sender);

private:
    void FormCloseQuery(ui::Component* sender, bool& canClose);
    bool viewOnly_ = false;
};
