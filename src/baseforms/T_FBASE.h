#pragma once
// Base of the register's windows: the working area (paMain) over the button row
// (paBottom), and the keys the forms share. Controls: T_FBASE.form.
#include "ui/Form.h"

namespace ui {
class Panel;
}

class T_FBASE : public ui::Form {
public:
    explicit T_FBASE(ui::Component* owner = nullptr);

    // For a key-down handler: Right at the end of an edit's text (Left at its start) and
    // Enter move the focus to the next (previous) control of the whole form in tab order;
    // other controls move on the arrows whatever the caret. False when handling failed.
    static bool keyNavigate(ui::Form* form, ui::Control* control, int& key);
    // For a key-press handler: a typed letter becomes its capital (Polish letters too).
    static void upperKey(char32_t& key);

    ui::Panel* paMain;
    ui::Panel* paBottom;
};
