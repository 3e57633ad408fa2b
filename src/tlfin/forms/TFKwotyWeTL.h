#pragma once
// "Kwoty automatu": one amount (and its VAT part) asked for while a posting scheme is
// built; the caption names the amount type. Controls: TFKwotyWeTL.form.
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
class Label;
class Panel;
}  // namespace ui

namespace tlfin {

class TFKwotyWeTL : public ui::Form {
public:
    explicit TFKwotyWeTL(ui::Component* owner = nullptr);

    ui::Panel* paBottom;
    ui::Panel* paClient;
    ui::Button* bbOk;
    TNumEdit* neKwota;
    ui::Label* lbVAT;
    TNumEdit* neVAT;

private:
    void FormShow(ui::Component* sender);
    // Enter moves to the next control.
    void editKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
};

}  // namespace tlfin
