#pragma once
// Input as a person would give it, for tests and scripted answers: keys and text go
// through the same routing as real keys (key preview, Enter, Esc, shortcuts).
#include "ui/Types.h"

#include <string>

namespace ui {

class Control;
class Form;

// A key press to the control (or to the focused widget inside it).
void SendKey(Control& target, int vk, ShiftState shift = 0);
// A key to the form's active control (the form itself when none has the focus).
void SendKey(Form& form, int vk, ShiftState shift = 0);
// Each character as a key press with its text.
void TypeText(Control& target, const std::string& text);
void TypeText(Form& form, const std::string& text);
// A left click in the middle of the control.
void ClickMouse(Control& target);
// A left click at a point of the control (its own pixels), given to its window as the
// window system gives it: the control takes the focus as a person's click gives it.
void ClickMouseAt(Control& target, int x, int y);
// The mouse entering the control (its hint goes to the application's hint).
void MoveMouseOver(Control& target);

}  // namespace ui
