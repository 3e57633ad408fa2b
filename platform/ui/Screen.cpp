/*
 * Offers program-wide access to the cursor, screen sizes, active form and control, clipboard and
 * beep on top of Qt's application object. The cursor state lives in g_cursor, which mirrors the
 * one override this code keeps in Qt; CursorGuard reads and sets it through the same functions.
 * Lookups that find no screen, form or control return zero, an empty value or null.
 */
#include "ui/Screen.h"

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/detail/QtBridge.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>

namespace ui {

namespace {
int g_cursor = crDefault;
}

int Screen::Cursor() { return g_cursor; }

void Screen::SetCursor(int cursor)
{
    if (cursor == g_cursor)
        return;
    // Qt stacks override cursors, so the old one is popped before the new one is pushed. Going
    // from crHourGlass to crSQLWait to crDefault thus leaves the stack empty.
    if (g_cursor != crDefault)
        QApplication::restoreOverrideCursor();
    if (cursor != crDefault)
        QApplication::setOverrideCursor(detail::toQCursor(cursor));
    g_cursor = cursor;
}

int Screen::Width()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int Screen::Height()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

Rect Screen::DesktopRect()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? detail::fromQRect(s->virtualGeometry()) : Rect{};
}

Form* Screen::ActiveForm() { return Application::instance().ActiveForm(); }

Control* Screen::ActiveControl()
{
    Form* f = ActiveForm();
    return f ? f->ActiveControl() : nullptr;
}

std::string Screen::ActiveFormName()
{
    Form* f = ActiveForm();
    return f ? f->Name() : std::string();
}

std::string Screen::ActiveControlName()
{
    Control* c = ActiveControl();
    return c ? c->Name() : std::string();
}

// The current cursor is saved before the body replaces it, so nested guards unwind in reverse
// order.
CursorGuard::CursorGuard(int cursor) : saved_(Screen::Cursor())
{
    Screen::SetCursor(cursor);
}

CursorGuard::~CursorGuard() { Restore(); }

void CursorGuard::Restore()
{
    if (restored_)
        return;
    // Keeps the destructor from undoing a cursor set after an explicit Restore.
    restored_ = true;
    Screen::SetCursor(saved_);
}

std::string Clipboard::AsText()
{
    return detail::ss(QGuiApplication::clipboard()->text());
}

void Clipboard::SetAsText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(detail::qs(text));
}

static int g_beeps = 0;

void MessageBeep(int)
{
    ++g_beeps;
    QApplication::beep();
}

int BeepCount() { return g_beeps; }

}  // namespace ui
