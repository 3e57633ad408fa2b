#pragma once
// Screen-wide services: the cursor, the screen and desktop size, the active form and
// control, the clipboard and the beep.
#include "ui/Types.h"

#include <string>

namespace ui {

class Form;
class Control;

// Screen cursors with the values the forms store.
constexpr int crDefault = 0;
constexpr int crArrow = -2;
constexpr int crCross = -3;
constexpr int crIBeam = -4;
constexpr int crSizeAll = -22;
constexpr int crHourGlass = -11;
constexpr int crSQLWait = -17;
constexpr int crNo = -18;
constexpr int crAppStart = -19;
constexpr int crHandPoint = -21;

namespace Screen {
int Cursor();
// crDefault removes any override; other values show over every window.
void SetCursor(int cursor);
int Width();
int Height();
// The rectangle of all screens together.
Rect DesktopRect();
Form* ActiveForm();
Control* ActiveControl();
// The names the error log records; empty when there is none.
std::string ActiveFormName();
std::string ActiveControlName();
}  // namespace Screen

// Sets the screen cursor and puts the previous one back once: at Restore or at the end of
// the scope, whichever comes first.
class CursorGuard {
public:
    explicit CursorGuard(int cursor = crHourGlass);
    ~CursorGuard();
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;
    void Restore();

private:
    int saved_;
    bool restored_ = false;
};

namespace Clipboard {
std::string AsText();
void SetAsText(const std::string& text);
}  // namespace Clipboard

// The sound for a message-box icon (0x10 error, 0x20 question, 0x30 warning, 0x40 info).
void MessageBeep(int style);
// Beeps sounded so far (a refused key beeps too), so tests can tell a refusal.
int BeepCount();

}  // namespace ui
