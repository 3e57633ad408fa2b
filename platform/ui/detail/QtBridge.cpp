/*
 * Translates colours, fonts, keys, modifiers and cursors between the layer's values and Qt's, and
 * passes exceptions caught by guarded to the application. The functions keep no state of their
 * own; system colours are read from the application's palette at each call. EventRouter relies on
 * the key functions in both directions: vkFromQt gives handlers their key code, and qtFromVk turns
 * a code that a handler changed back into a Qt key to send again.
 */
#include "ui/detail/QtBridge.h"

#include "ui/Application.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QKeySequence>
#include <QPalette>

namespace ui {

// The trip through QColor turns a system colour into the palette's present RGB value. Transparency
// is lost on the way back, so clNone and clDefault come out as black.
Color ColorToRGB(Color c)
{
    return detail::fromQColor(detail::toQColor(c));
}

namespace detail {

static QColor systemColor(unsigned index)
{
    // The palette is fetched anew each time, so a changed palette shows at the next conversion.
    // Indexes without a case get the window colour.
    const QPalette pal = QApplication::palette();
    switch (index)
    {
    case 0: return pal.color(QPalette::Button);
    case 1: return pal.color(QPalette::Window);
    case 2: return pal.color(QPalette::Highlight);
    case 3: return QColor(191, 205, 219);      // inactive caption strip
    case 4: return pal.color(QPalette::Window);
    case 5: return pal.color(QPalette::Base);
    case 6: return pal.color(QPalette::Shadow);
    case 7: return pal.color(QPalette::WindowText);
    case 8: return pal.color(QPalette::Text);
    case 9: return pal.color(QPalette::HighlightedText);
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);
    case 16: return pal.color(QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return QColor(0, 0, 0);
    case 20: return pal.color(QPalette::Light);
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return QColor(255, 255, 225);     // the info (tooltip) background
    default: return pal.color(QPalette::Window);
    }
}

QColor toQColor(Color c)
{
    // System colours carry a marker in the top byte and their index in the lowest, so they must be
    // sorted out before the value is read as RGB.
    if ((c & 0xFF000000u) == clSystemColor)
        return systemColor(c & 0xFF);
    if (c == clDefault || c == clNone)
        return QColor(Qt::transparent);
    // Red sits in the lowest byte and blue in the third: 0x00FF8000 gives red 0, green 128, blue
    // 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

Color fromQColor(const QColor& q)
{
    return RGB(q.red(), q.green(), q.blue());
}

QFont toQFont(const Font& f)
{
    QFont q(qs(f.Name));
    // A fractional ExactSize wins over Size. Qt takes only sizes above zero, so a font with
    // neither set gets 8 points.
    if (f.ExactSize > 0)
        q.setPointSizeF(f.ExactSize);
    else
        q.setPointSize(f.Size > 0 ? f.Size : 8);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setStrikeOut(f.StrikeOut);
    return q;
}

Font fromQFont(const QFont& q, Color color)
{
    Font f;
    f.Name = ss(q.family());
    // pointSize() is -1 for a font set in pixels, and 8 stands in for it. ExactSize is not filled
    // in, so the size comes back in whole points.
    f.Size = q.pointSize() > 0 ? q.pointSize() : 8;
    f.Color = color;
    f.Bold = q.bold();
    f.Italic = q.italic();
    f.Underline = q.underline();
    f.StrikeOut = q.strikeOut();
    return f;
}

int vkFromQt(int k, bool keypad)
{
    // Keypad operators are settled first because Qt gives them the same key values as the main
    // keyboard's. Keypad digits have no case here and fall through to the ordinary digit codes.
    if (keypad)
    {
        switch (k)
        {
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Slash: return VK_DIVIDE;
        case Qt::Key_Enter: return VK_RETURN;
        default: break;
        }
    }
    // Qt's values for letters and digits equal their ASCII codes, which are the virtual key codes
    // too, so they pass unchanged.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k)
    {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab. Both become VK_TAB, and the direction is then read from
    // the shift state.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // These are the main keyboard's keys; the keypad's plus and minus have already returned as
    // VK_ADD and VK_SUBTRACT.
    case Qt::Key_Plus: return 187;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Period: return 190;
    default: return 0;
    }
}

int qtFromVk(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + (vk - VK_F1);
    switch (vk)
    {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_DIVIDE: return Qt::Key_Slash;
    default: return Qt::Key_unknown;
    }
}

ShiftState shiftFromQt(Qt::KeyboardModifiers m)
{
    // Other Qt modifiers, such as the keypad flag, are dropped, so a test like !shift still holds
    // for a keypad key.
    ShiftState s = 0;
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

Qt::KeyboardModifiers qtFromShift(ShiftState s)
{
    Qt::KeyboardModifiers m;
    if (s & ssShift)
        m |= Qt::ShiftModifier;
    if (s & ssAlt)
        m |= Qt::AltModifier;
    if (s & ssCtrl)
        m |= Qt::ControlModifier;
    return m;
}

QString shortcutText(ShortCut sc)
{
    if (!sc)
        return {};
    // The low byte is the key and the modifiers are separate bits above it: VK_F5 with scCtrl
    // becomes Key_F5 with Qt::CTRL, shown as "Ctrl+F5" on Windows and Linux.
    int key = qtFromVk(sc & 0xFF);
    if (sc & scShift)
        key |= Qt::SHIFT;
    if (sc & scCtrl)
        key |= Qt::CTRL;
    if (sc & scAlt)
        key |= Qt::ALT;
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

QCursor toQCursor(int cursor)
{
    switch (cursor)
    {
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crSQLWait: return QCursor(Qt::BusyCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

// Called from the catch block in guarded; the exception_ptr keeps the exception alive while the
// application handles it.
void reportException(Component* sender, std::exception_ptr e)
{
    Application::instance().HandleException(sender, e);
}

}  // namespace detail
}  // namespace ui
