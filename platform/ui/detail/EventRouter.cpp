// The application-wide event filter: key preview, control key events, Tab and Enter
// moving the focus, default and cancel buttons, shortcuts, focus tracking, mouse events,
// hints and alignment of children after a resize.
#include "ui/Action.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QTranslator>
#include <QWheelEvent>

namespace ui::detail {

namespace {

bool g_reinjecting = false;
ShiftState g_keyShift = 0;
// Key and mouse events travel up the parents when a widget ignores them; the same event
// must reach the controls only once.
const QEvent* g_seenEvent = nullptr;
QPointer<QWidget> g_seenReceiver;

bool seenBefore(QWidget* w, QEvent* ev)
{
    if (ev == g_seenEvent && g_seenReceiver && w != g_seenReceiver && w->isAncestorOf(g_seenReceiver))
        return true;
    g_seenEvent = ev;
    g_seenReceiver = w;
    return false;
}

class EventRouter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool keyPress(QWidget* w, QKeyEvent* ev);
};

void sendKey(QWidget* w, int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent e(QEvent::KeyPress, qtKey, mods, text);
    g_reinjecting = true;
    QApplication::sendEvent(w, &e);
    QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(w, &up);
    g_reinjecting = false;
}

// Keys inside an open drop-down list belong to the list.
bool inPopup(const QWidget* w)
{
    const QWidget* top = w->window();
    return top && top->windowType() == Qt::Popup;
}

// The form's own keys: Tab and Shift+Tab move the focus, Enter presses the default button,
// once the key handlers have let them pass (a window's own Tab or Enter keeps its way); Enter
// on a button presses it at once.
bool dialogKey(Form* form, Control* c, int vk, ShiftState shift, bool beforeHandlers)
{
    if (!form || (shift & (ssCtrl | ssAlt)))
        return false;
    if (vk == VK_TAB && !beforeHandlers && !ControlAccess::wantsTab(*c))
    {
        form->SelectNext(c, !(shift & ssShift), true);
        return true;
    }
    if (vk == VK_RETURN)
    {
        if (auto* b = dynamic_cast<Button*>(c))
        {
            b->Click();
            return true;
        }
        if (beforeHandlers || ControlAccess::wantsReturn(*c))
            return false;
        if (Button* def = form->DefaultButton())
        {
            def->Click();
            return true;
        }
    }
    return false;
}

// Enter and Esc once the key handlers have let them pass; true when the key was used.
bool builtInKey(Form* form, Control* c, int vk, ShiftState shift)
{
    if (!form)
        return false;
    if (dialogKey(form, c, vk, shift, false))
        return true;
    if (vk == VK_RETURN && !(shift & (ssCtrl | ssAlt)) && !ControlAccess::wantsReturn(*c) && form->EnterAsTab)
    {
        form->SelectNext(c, true, true);
        return true;
    }
    if (vk == VK_ESCAPE && !shift)
        return form->EscapePressed();
    return false;
}

bool EventRouter::keyPress(QWidget* w, QKeyEvent* ev)
{
    Control* c = controlOf(w);
    if (!c)
        return false;
    Form* form = c->ParentForm();
    const ShiftState shift = shiftFromQt(ev->modifiers());
    struct KeyShift {
        ShiftState old;
        explicit KeyShift(ShiftState now) : old(g_keyShift) { g_keyShift = now; }
        ~KeyShift() { g_keyShift = old; }
    } keyShiftNow(shift);
    const int origVk = vkFromQt(ev->key(), ev->modifiers() & Qt::KeypadModifier);
    int vk = origVk;

    if (form && vk && Action::dispatchShortcut(*form, ShortCut(vk) | shortcutBits(shift)))
        return true;
    // Keys in an open list (a combo's popup) are the list's: Escape closes it, Return takes
    // the item; neither reaches the form's cancel or default button, nor moves the focus.
    const bool popup = inPopup(w);
    // Escape there closes the list only: no handler takes it for the window (a window's
    // back-one-field or close on Escape).
    if (popup && origVk == VK_ESCAPE)
        return false;
    if (!popup && dialogKey(form, c, vk, shift, true))
        return true;
    // A Tab a key filter took or refused without moving the focus still moves it.
    Control* const focused = form ? form->ActiveControl() : nullptr;
    const bool tab = !popup && form && origVk == VK_TAB && !(shift & (ssCtrl | ssAlt)) && !ControlAccess::wantsTab(*c);
    auto used = [&] {
        if (tab && form->ActiveControl() == focused)
            form->SelectNext(c, !(shift & ssShift), true);
        return true;
    };

    if (vk)
    {
        if (form && form->KeyPreview && form->OnKeyDown)
            guarded(form, [&] { form->OnKeyDown(form, vk, shift); });
        if (vk && c != form)
            guarded(c, [&] { ControlAccess::keyDown(*c, vk, shift); });
        if (vk == 0)
            return used();
    }
    // Esc the key-down handlers let pass presses the cancel button before any key-press
    // handler sees it, as the class library's dialog keys do (an amount field's own Esc,
    // which puts its value back, serves windows without one).
    if (!popup && form && vk == VK_ESCAPE && !shift)
        if (Button* cancel = form->CancelButton())
        {
            cancel->Click();
            return true;
        }

    const QString text = ev->text();
    const QList<uint> cps = text.toUcs4();
    if (cps.size() == 1)
    {
        const char32_t orig = char32_t(cps[0]);
        char32_t ch = orig;
        if (form && form->KeyPreview && form->OnKeyPress)
            guarded(form, [&] { form->OnKeyPress(form, ch); });
        if (ch && c != form)
            guarded(c, [&] { ControlAccess::keyPress(*c, ch); });
        if (ch == 0)
            return used();
        if (ch == 7)
        {
            MessageBeep(0);
            if (tab)
                return used();
            // A refused Enter still moves on where the form moves on with Enter.
            if (orig == 13 && !popup && form && form->EnterAsTab && !ControlAccess::wantsReturn(*c))
                form->SelectNext(c, true, true);
            return true;
        }
        if (ch == 13 && vk != VK_RETURN)
            vk = VK_RETURN;
        if (ch != orig)
        {
            if (!popup && builtInKey(form, c, ch == 13 ? VK_RETURN : ch == 27 ? VK_ESCAPE : ch == 9 ? VK_TAB : 0,
                           shift))
                return true;
            char32_t buf[1] = {ch};
            sendKey(w, Qt::Key_unknown, ev->modifiers(), QString::fromUcs4(buf, 1));
            return true;
        }
    }
    if (!popup && builtInKey(form, c, vk, shift))
        return true;
    if (vk != origVk && vk)
    {
        sendKey(w, qtFromVk(vk), ev->modifiers(), QString());
        return true;
    }
    return false;
}

bool EventRouter::eventFilter(QObject* obj, QEvent* ev)
{
    if (!obj->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(obj);
    switch (ev->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        if (seenBefore(w, ev))
            return false;
        break;
    default:
        break;
    }
    switch (ev->type())
    {
    case QEvent::KeyPress:
        if (g_reinjecting)
            return false;
        return keyPress(w, static_cast<QKeyEvent*>(ev));
    case QEvent::KeyRelease:
    {
        if (g_reinjecting)
            return false;
        auto* ke = static_cast<QKeyEvent*>(ev);
        Control* c = controlOf(w);
        int vk = vkFromQt(ke->key(), ke->modifiers() & Qt::KeypadModifier);
        if (c && vk && c->OnKeyUp)
        {
            guarded(c, [&] { c->OnKeyUp(c, vk, shiftFromQt(ke->modifiers())); });
            return vk == 0;
        }
        return false;
    }
    case QEvent::FocusIn:
        if (Control* c = controlOf(w))
            if (Form* f = c->ParentForm())
                f->setActiveControlTracked(c);
        return false;
    case QEvent::Resize:
    {
        const QVariant v = w->property("uiControl");
        if (!v.isValid())
            return false;
        auto* c = static_cast<Control*>(v.value<void*>());
        if (!c || c->impl()->destroying)
            return false;
        ControlAccess::realign(*c);
        if (c->OnResize)
            guarded(c, [&] { c->OnResize(c); });
        return false;
    }
    case QEvent::Enter:
        // The hint of the control under the mouse, or of its nearest parent that has one;
        // none at all clears the last one (a window opened later shows no earlier hint).
        if (Control* c = controlOf(w))
        {
            while (c && c->Hint().empty())
                c = c->Parent();
            Application::instance().SetHint(c ? c->Hint() : std::string());
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    {
        const QVariant v = w->property("uiControl");
        Control* c = v.isValid() ? static_cast<Control*>(v.value<void*>()) : nullptr;
        if (!c || c->impl()->destroying)
            return false;
        auto* me = static_cast<QMouseEvent*>(ev);
        const MouseButton b = me->button() == Qt::RightButton   ? MouseButton::Right
                              : me->button() == Qt::MiddleButton ? MouseButton::Middle
                                                                 : MouseButton::Left;
        const QPoint p = me->position().toPoint();
        const ShiftState s = shiftFromQt(me->modifiers());
        if (ev->type() == QEvent::MouseButtonPress)
        {
            if (c->OnMouseDown)
                guarded(c, [&] { c->OnMouseDown(c, b, s, p.x(), p.y()); });
        }
        else
        {
            if (c->OnMouseUp)
                guarded(c, [&] { c->OnMouseUp(c, b, s, p.x(), p.y()); });
            if (b == MouseButton::Left && c->impl()->clickFromMouse && w->rect().contains(p))
                guarded(c, [&] { c->Click(); });
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
    {
        const QVariant v = w->property("uiControl");
        Control* c = v.isValid() ? static_cast<Control*>(v.value<void*>()) : controlOf(w);
        if (c && !c->impl()->destroying && c->OnDblClick)
            guarded(c, [&] { c->OnDblClick(c); });
        return false;
    }
    case QEvent::MouseMove:
    {
        const QVariant v = w->property("uiControl");
        Control* c = v.isValid() ? static_cast<Control*>(v.value<void*>()) : nullptr;
        if (c && !c->impl()->destroying && c->OnMouseMove)
        {
            auto* me = static_cast<QMouseEvent*>(ev);
            const QPoint p = me->position().toPoint();
            guarded(c, [&] { c->OnMouseMove(c, shiftFromQt(me->modifiers()), p.x(), p.y()); });
        }
        return false;
    }
    case QEvent::Wheel:
    {
        Control* c = controlOf(w);
        if (c && c->OnMouseWheel)
        {
            auto* we = static_cast<QWheelEvent*>(ev);
            bool handled = false;
            guarded(c, [&] {
                c->OnMouseWheel(c, we->angleDelta().y(), shiftFromQt(we->modifiers()), handled);
            });
            return handled;
        }
        return false;
    }
    case QEvent::ContextMenu:
    {
        Control* c = controlOf(w);
        for (Control* x = c; x; x = x->Parent())
            if (PopupMenu* m = x->GetPopupMenu())
            {
                const QPoint g = static_cast<QContextMenuEvent*>(ev)->globalPos();
                m->PopupComponent = x;
                m->Popup(g.x(), g.y());
                return true;
            }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace

ShiftState keyShift() { return g_keyShift; }

void ensureRouter()
{
    static EventRouter* router = nullptr;
    if (router || !qApp)
        return;
    // The programs speak Polish: so do Qt's own dialogs and menus (file dialog, the edit
    // boxes' context menu, standard buttons), whatever the desktop's language.
    static QTranslator qtPolish;
    if (qtPolish.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtPolish);
    // Arial is served by Liberation Sans: the same text widths as the forms were laid
    // out with.
    QApplication::setFont(QFont(QStringLiteral("Arial"), 8));
    router = new EventRouter;
    router->setParent(qApp);
    qApp->installEventFilter(router);
}

}  // namespace ui::detail
