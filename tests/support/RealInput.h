#pragma once
// A person's mouse and keys on the real widgets, through Qt's test functions: the widget
// under a control, clicks at a point of it, keys to whatever has the focus, and the open
// list of a drop-down control (its view, clicked or keyed like any other widget).
#include "ui/Control.h"
#include "ui/Form.h"
#include "ui/detail/ControlImpl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <string>

namespace real {

// The widget of a control (for a compound control, the part that takes keys).
inline QWidget* widget(ui::Control& c)
{
    QWidget* w = ui::detail::widgetOf(&c);
    if (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

// Whatever has the keyboard focus now (the window's focus widget when the application has
// no active window, as offscreen, or still names a closed list: the window system gives the
// keys to the window's own focus widget).
inline QWidget* focused(ui::Control& anyOnTheForm)
{
    if (QWidget* w = QApplication::focusWidget(); w && w->isVisible())
        return w;
    QWidget* w = ui::detail::widgetOf(&anyOnTheForm);
    if (!w)
        return nullptr;
    QWidget* f = w->window()->focusWidget();
    return f ? f : w->window();
}

inline void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// Shows the form as the window the keyboard goes to, as a window manager does.
inline void show(ui::Form& f)
{
    f.Show();
    QWidget* w = ui::detail::widgetOf(&f);
    w->activateWindow();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w, 5000);
    settle();
}

// A left click in the middle of the control, or at a point of its own pixels.
inline void click(ui::Control& c)
{
    QTest::mouseClick(widget(c), Qt::LeftButton);
    settle();
}
inline void clickAt(ui::Control& c, QPoint p)
{
    QTest::mouseClick(widget(c), Qt::LeftButton, {}, p);
    settle();
}

// Keys and text to the focused widget, as the keyboard gives them.
inline void key(ui::Control& anyOnTheForm, Qt::Key k, Qt::KeyboardModifiers m = {})
{
    QTest::keyClick(focused(anyOnTheForm), k, m);
    settle();
}
inline void type(ui::Control& anyOnTheForm, const std::string& text)
{
    QWidget* w = focused(anyOnTheForm);
    for (QChar c : QString::fromStdString(text)) {
        // A letter the keyboard has no Qt key for (ł, ż...) comes as its text alone.
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    settle();
}
inline void tab(ui::Control& anyOnTheForm, bool back = false)
{
    key(anyOnTheForm, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
}

// The drop-down list of a combo-like control.
inline QComboBox* combo(ui::Control& c) { return qobject_cast<QComboBox*>(ui::detail::widgetOf(&c)); }
inline QAbstractItemView* list(ui::Control& c) { return combo(c)->view(); }
inline bool listOpen(ui::Control& c)
{
    QAbstractItemView* v = list(c);
    return v && v->window() != combo(c)->window() && v->window()->isVisible();
}

// Opens the list with a click on the control's arrow, as a person does.
inline void openList(ui::Control& c)
{
    QComboBox* b = combo(c);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 6, b->height() / 2));
    settle();
}

// Clicks a row of the open list.
inline void clickRow(ui::Control& c, int row)
{
    QAbstractItemView* v = list(c);
    const QModelIndex i = v->model()->index(row, combo(c)->modelColumn(), v->rootIndex());
    v->scrollTo(i);
    const QPoint p = v->visualRect(i).center();
    // The list ignores a release that comes too soon after it opened (it would be the
    // opening click's own release).
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QTest::mouseMove(v->viewport(), p);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
    settle();
}

// Moves the list's current row with the arrow keys to a row.
inline void arrowTo(ui::Control& c, int row)
{
    QAbstractItemView* v = list(c);
    for (int guard = 0; guard < 1000 && v->currentIndex().row() != row; ++guard)
        QTest::keyClick(v, v->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
    settle();
}

}  // namespace real
