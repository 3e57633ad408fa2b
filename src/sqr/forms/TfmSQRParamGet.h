#pragma once
// Base of the windows that pick a parameter's value from a dictionary (calendar, table,
// check list): "Wybierz" takes the value from the frame, "Anuluj" or closing the window
// any other way counts as a cancel.
#include <string>

#include "ui/Form.h"

namespace ui {
class Button;
class Panel;
}  // namespace ui

namespace sqr {

class SQRScriptParam;

class TfmSQRParamGet : public ui::Form {
public:
    explicit TfmSQRParamGet(ui::Component* owner);

    // On "Wybierz": takes the value from the frame; whether the window may close.
    virtual bool acceptValue() { return true; }
    virtual bool cancelAllowed() { return true; }
    virtual bool closeAllowed() { return true; }
    // Fills the frame from the definition, shows the window modally; true when accepted.
    virtual bool execute(const SQRScriptParam& definition);

    const std::string& value() const { return value_; }

    ui::Panel* paBottom = nullptr;
    ui::Panel* paTools = nullptr;
    ui::Panel* Panel2 = nullptr;
    ui::Button* bbWrite = nullptr;
    ui::Button* bbCancel = nullptr;

    void bbWriteClick(ui::Component*);
    void bbCancelClick(ui::Component*);

protected:
    bool accepted_ = false;
    std::string value_;

private:
    void FormShow(ui::Component*);
    void FormCloseQuery(ui::Component*, bool& canClose);
};

}  // namespace sqr
