#pragma once
// Conversions between the layer's values and Qt's; for the layer's own sources only.
#include "ui/Graphics.h"
#include "ui/Types.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QRect>
#include <QString>
#include <exception>
#include <string>

namespace ui::detail {

inline QString qs(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline std::string ss(const QString& s)
{
    return s.toUtf8().toStdString();
}

QColor toQColor(Color c);
Color fromQColor(const QColor& c);
QFont toQFont(const Font& f);
Font fromQFont(const QFont& f, Color color);

inline QRect toQRect(const Rect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}
inline Rect fromQRect(const QRect& r)
{
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// VCL-style key code of a Qt key event's key; 0 when it has none.
int vkFromQt(int qtKey, bool keypad);
int qtFromVk(int vk);
ShiftState shiftFromQt(Qt::KeyboardModifiers m);
Qt::KeyboardModifiers qtFromShift(ShiftState s);
QString shortcutText(ShortCut sc);
QCursor toQCursor(int cursor);
inline ShortCut shortcutBits(ShiftState s)
{
    return ((s & ssShift) ? scShift : 0) | ((s & ssCtrl) ? scCtrl : 0) | ((s & ssAlt) ? scAlt : 0);
}

// Runs a user handler; an exception goes to the application's exception handler
// instead of unwinding through Qt's event dispatch.
template <class F> bool guarded(Component* sender, F&& f);
void reportException(Component* sender, std::exception_ptr e);

template <class F> bool guarded(Component* sender, F&& f)
{
    try
    {
        f();
        return true;
    }
    catch (...)
    {
        reportException(sender, std::current_exception());
        return false;
    }
}

}  // namespace ui::detail
