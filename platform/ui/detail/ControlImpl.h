#pragma once
// Private state of a control and the hooks the layer's sources use to reach it.
#include "ui/Control.h"

#include <QPointer>
#include <QWidget>

namespace ui {

struct Control::Impl {
    QPointer<QWidget> widget;   // the control's own widget
    QWidget* client = nullptr;  // where child controls go (usually the widget)
    Control* parent = nullptr;
    std::vector<Control*> children;
    Align align = Align::None;
    bool visible = true;
    bool enabled = true;
    bool tabStop = true;
    bool showHint = true;
    bool destroying = false;
    bool clickFromMouse = true;  // plain controls click on mouse release
    std::string caption;
    std::string hint;
    Color color = clDefault;
    Font font;
    bool fontSet = false;
    PopupMenu* popup = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
};

namespace detail {

struct ControlAccess {
    // Gives a control its widget; the control owns and deletes it.
    static void setWidget(Control& c, QWidget* w, QWidget* client = nullptr);
    static QWidget* widget(const Control& c) { return c.d_->widget; }
    static QWidget* client(const Control& c) { return c.d_->client; }
    static void realign(Control& c) { c.realign(); }
    static bool wantsReturn(const Control& c) { return c.wantsReturn(); }
    static bool wantsTab(const Control& c) { return c.wantsTab(); }
    static bool wantsArrows(const Control& c) { return c.wantsArrows(); }
    static void enter(Control& c) { c.doEnter(); }
    static void exit(Control& c) { c.doExit(); }
    static void keyDown(Control& c, int& key, ShiftState s) { c.doKeyDown(key, s); }
    static void keyPress(Control& c, char32_t& key) { c.doKeyPress(key); }
};

// The control a widget belongs to: the widget itself or its nearest ancestor with one.
Control* controlOf(const QObject* w);
inline QWidget* widgetOf(const Control* c)
{
    return c ? ControlAccess::widget(*c) : nullptr;
}

// The application-wide event filter that routes keys, focus and mouse to controls.
void ensureRouter();
// The Shift, Ctrl and Alt held with the key the router is handing to the key handlers now
// (none outside): a letter with Ctrl or Alt is a command, not typing.
ShiftState keyShift();

}  // namespace detail
}  // namespace ui
