#pragma once
// Keys of the ledger's receipt and deferral forms: Enter moves on, Esc cancels, and the
// lookup combo boxes take Backspace, Delete and the arrows.
#include "ui/Types.h"

namespace ui {
class Component;
class Control;
class Form;
}  // namespace ui

namespace konta {

// For a form's key-press event: Enter (13) moves the focus to the next control, Esc (27)
// runs the form's deactivate handler and clicks "bbCancel" (or closes the form); both
// keys are cleared, other keys pass.
void KlawiszFormy(ui::Form* forma, char32_t& klawisz);

// For a key-down event of a data-aware lookup combo box (other controls are left alone).
// Esc runs `naEsc` when it is given.
void KlawiszLookup(ui::Control* kontrolka, int& klawisz, ui::ShiftState shift, const ui::NotifyEvent& naEsc = {});

}  // namespace konta
