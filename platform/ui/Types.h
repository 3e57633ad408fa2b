#pragma once
// Plain value types shared by every control of the layer: colours, geometry, keys,
// modal results and the per-instance event slots.
#include <cstdint>
#include <functional>
#include <string>

namespace ui {

class Component;
class Control;

// Colours are 0x00BBGGRR values; system colours carry the high byte 0xFF and a
// palette index, so a colour can be stored and compared as one integer.
using Color = std::uint32_t;

constexpr Color RGB(int r, int g, int b)
{
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}

constexpr Color clSystemColor = 0xFF000000u;
constexpr Color clScrollBar = clSystemColor | 0;
constexpr Color clBackground = clSystemColor | 1;
constexpr Color clActiveCaption = clSystemColor | 2;
constexpr Color clInactiveCaption = clSystemColor | 3;
constexpr Color clMenu = clSystemColor | 4;
constexpr Color clWindow = clSystemColor | 5;
constexpr Color clWindowFrame = clSystemColor | 6;
constexpr Color clMenuText = clSystemColor | 7;
constexpr Color clWindowText = clSystemColor | 8;
constexpr Color clCaptionText = clSystemColor | 9;
constexpr Color clHighlight = clSystemColor | 13;
constexpr Color clHighlightText = clSystemColor | 14;
constexpr Color clBtnFace = clSystemColor | 15;
constexpr Color clBtnShadow = clSystemColor | 16;
constexpr Color clGrayText = clSystemColor | 17;
constexpr Color clBtnText = clSystemColor | 18;
constexpr Color clInactiveCaptionText = clSystemColor | 19;
constexpr Color clBtnHighlight = clSystemColor | 20;
constexpr Color clInfoText = clSystemColor | 23;
constexpr Color clInfoBk = clSystemColor | 24;
// "Use the control's default", never painted as such.
constexpr Color clDefault = 0x20000000u;
constexpr Color clNone = 0x1FFFFFFFu;

constexpr Color clBlack = 0x000000;
constexpr Color clMaroon = 0x000080;
constexpr Color clGreen = 0x008000;
constexpr Color clOlive = 0x008080;
constexpr Color clNavy = 0x800000;
constexpr Color clPurple = 0x800080;
constexpr Color clTeal = 0x808000;
constexpr Color clGray = 0x808080;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clRed = 0x0000FF;
constexpr Color clLime = 0x00FF00;
constexpr Color clYellow = 0x00FFFF;
constexpr Color clBlue = 0xFF0000;
constexpr Color clFuchsia = 0xFF00FF;
constexpr Color clAqua = 0xFFFF00;
constexpr Color clWhite = 0xFFFFFF;

// A system colour resolved to its current 0x00BBGGRR value; plain colours unchanged.
Color ColorToRGB(Color c);

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Align { None, Top, Bottom, Left, Right, Client };
enum class Alignment { Left, Right, Center };
enum class CharCase { Normal, Upper, Lower };

// Modal results; any other non-zero value is allowed and closes the form as well.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;

// Shift state of a key or mouse event.
using ShiftState = unsigned;
constexpr ShiftState ssShift = 1;
constexpr ShiftState ssAlt = 2;
constexpr ShiftState ssCtrl = 4;

// Virtual key codes as the forms test them.
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_MENU = 18;
constexpr int VK_ESCAPE = 27;
constexpr int VK_SPACE = 32;
constexpr int VK_PRIOR = 33;
constexpr int VK_NEXT = 34;
constexpr int VK_END = 35;
constexpr int VK_HOME = 36;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_INSERT = 45;
constexpr int VK_DELETE = 46;
constexpr int VK_MULTIPLY = 106;
constexpr int VK_ADD = 107;
constexpr int VK_SUBTRACT = 109;
constexpr int VK_DECIMAL = 110;
constexpr int VK_DIVIDE = 111;
constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;
constexpr int VK_F3 = 114;
constexpr int VK_F4 = 115;
constexpr int VK_F5 = 116;
constexpr int VK_F6 = 117;
constexpr int VK_F7 = 118;
constexpr int VK_F8 = 119;
constexpr int VK_F9 = 120;
constexpr int VK_F10 = 121;
constexpr int VK_F11 = 122;
constexpr int VK_F12 = 123;

// Shortcut = virtual key | modifier bits, as menus and actions store it.
using ShortCut = int;
constexpr ShortCut scShift = 0x2000;
constexpr ShortCut scCtrl = 0x4000;
constexpr ShortCut scAlt = 0x8000;

// Event slots: per instance, assignable, swappable and removable at run time.
using NotifyEvent = std::function<void(Component* sender)>;
// Key may be set to 0 to swallow the key.
using KeyEvent = std::function<void(Component* sender, int& key, ShiftState shift)>;
// The character may be replaced, or set to 0 to swallow it (7 swallows it with a beep).
using KeyPressEvent = std::function<void(Component* sender, char32_t& key)>;
using CloseQueryEvent = std::function<void(Component* sender, bool& canClose)>;

enum class CloseAction { None, Hide, Free, Minimize };
using CloseEvent = std::function<void(Component* sender, CloseAction& action)>;

enum class MouseButton { Left, Right, Middle };
using MouseEvent =
    std::function<void(Component* sender, MouseButton button, ShiftState shift, int x, int y)>;
using MouseMoveEvent = std::function<void(Component* sender, ShiftState shift, int x, int y)>;

}  // namespace ui
