#include "ui/UserInput.h"

#include "ui/Form.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include "core/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace ui {

static QWidget* keyTarget(Control& c)
{
    QWidget* w = detail::widgetOf(&c);
    if (!w)
        return nullptr;
    if (QWidget* f = w->focusProxy())
        w = f;
    // The focused widget inside a compound control (a combo's edit, a grid's view).
    if (QWidget* fw = w->focusWidget(); fw && (fw == w || w->isAncestorOf(fw)))
        return fw;
    return w;
}

static void post(QWidget* w, int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    if (!w)
        return;
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(w, &release);
    QApplication::sendPostedEvents();
}

void SendKey(Control& target, int vk, ShiftState shift)
{
    QString text;
    if (vk == VK_RETURN)
        text = QStringLiteral("\r");
    else if (vk == VK_ESCAPE)
        text = QStringLiteral("\x1b");
    else if (vk == VK_BACK)
        text = QStringLiteral("\b");
    else if (vk == VK_TAB)
        text = QStringLiteral("\t");
    else if (vk == VK_SPACE)
        text = QStringLiteral(" ");
    Qt::KeyboardModifiers mods = detail::qtFromShift(shift);
    // The numeric keypad's operators: the keypad key with the character it types.
    if (vk == VK_ADD || vk == VK_SUBTRACT || vk == VK_MULTIPLY || vk == VK_DIVIDE)
    {
        mods |= Qt::KeypadModifier;
        text = vk == VK_ADD ? QStringLiteral("+") : vk == VK_SUBTRACT ? QStringLiteral("-")
             : vk == VK_MULTIPLY ? QStringLiteral("*") : QStringLiteral("/");
    }
    int qtKey = detail::qtFromVk(vk);
    if (vk == VK_TAB && (shift & ssShift))
        qtKey = Qt::Key_Backtab;
    post(keyTarget(target), qtKey, mods, text);
}

static Control& formTarget(Form& form)
{
    Control* c = form.ActiveControl();
    return c ? *c : static_cast<Control&>(form);
}

void SendKey(Form& form, int vk, ShiftState shift) { SendKey(formTarget(form), vk, shift); }

void TypeText(Control& target, const std::string& text)
{
    for (char32_t ch : core::toU32(text))
    {
        char32_t buf[1] = {ch};
        const QString s = QString::fromUcs4(buf, 1);
        int key = Qt::Key_unknown;
        if (ch < 128 && std::isalnum(int(ch)))
            key = int(std::toupper(int(ch)));
        else if (ch == ' ')
            key = Qt::Key_Space;
        post(keyTarget(target), key, Qt::NoModifier, s);
    }
}

void TypeText(Form& form, const std::string& text) { TypeText(formTarget(form), text); }

void ClickMouse(Control& target)
{
    QWidget* w = detail::widgetOf(&target);
    if (!w)
        return;
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    const QPointF g = w->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QApplication::sendPostedEvents();
}

void ClickMouseAt(Control& target, int x, int y)
{
    QWidget* w = detail::widgetOf(&target);
    QWindow* window = w ? w->window()->windowHandle() : nullptr;
    if (!window)
        return;
    const QPointF local = QPointF(w->mapTo(w->window(), QPoint(x, y)));
    const QPointF global = QPointF(w->mapToGlobal(QPoint(x, y)));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    QApplication::sendPostedEvents();
}

}  // namespace ui

namespace ui {

void MoveMouseOver(Control& target)
{
    QWidget* w = detail::widgetOf(&target);
    if (!w)
        return;
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QEnterEvent e(p, p, w->mapToGlobal(p));
    QApplication::sendEvent(w, &e);
}

}  // namespace ui
