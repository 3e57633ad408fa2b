/*
 * Wraps Qt push and tool buttons as controls whose look can follow an Action. A Qt click reaches
 * the virtual Click, which first passes the modal result to the form and then runs OnClick or,
 * without one, the action. The action reports back through actionChanged and actionDestroyed, and
 * the link is cut whichever side goes first. SpeedButton swaps the widget made by the base
 * constructor and adds a down state coordinated within a group.
 */
#include "ui/Button.h"

#include "ui/Action.h"
#include "ui/Form.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace ui {

using detail::qs;

Button::Button(Component* owner, Control* parent) : Control(owner)
{
    auto* b = new QPushButton;
    // Stops Qt from making the button a dialog's default on its own, as Enter belongs to the
    // button marked Default.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    detail::ControlAccess::setWidget(*this, b);
    impl()->clickFromMouse = false;
    // Using b as context ends the connection with the widget, and the destroying test blocks
    // clicks that arrive during teardown.
    QObject::connect(b, &QPushButton::clicked, b, [this] {
        if (!impl()->destroying)
            detail::guarded(this, [&] { Click(); });
    });
    SetBounds(0, 0, 75, 25);
    if (parent)
        SetParent(parent);
}

Button::~Button()
{
    if (action_)
        action_->removeClient(this);
}

void Button::SetCaption(const std::string& text)
{
    Control::SetCaption(text);
    if (auto* b = qobject_cast<QAbstractButton*>(detail::widgetOf(this)))
        b->setText(qs(text));
}

void Button::SetKind(ButtonKind kind)
{
    kind_ = kind;
    // SP_CustomBase stands for no icon here; kinds that leave it, such as Ignore and Custom, clear
    // an earlier glyph.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    // A case writes only the properties it names, so Close keeps the ModalResult set before.
    switch (kind)
    {
    case ButtonKind::OK:
        SetCaption("OK");
        ModalResult = mrOk;
        Default = true;
        icon = QStyle::SP_DialogOkButton;
        break;
    case ButtonKind::Cancel:
        SetCaption("Anuluj");
        ModalResult = mrCancel;
        Cancel = true;
        icon = QStyle::SP_DialogCancelButton;
        break;
    case ButtonKind::Yes:
        SetCaption("&Tak");
        ModalResult = mrYes;
        Default = true;
        icon = QStyle::SP_DialogYesButton;
        break;
    case ButtonKind::No:
        SetCaption("&Nie");
        ModalResult = mrNo;
        Cancel = true;
        icon = QStyle::SP_DialogNoButton;
        break;
    case ButtonKind::Close:
        SetCaption("&Zamknij");
        icon = QStyle::SP_DialogCloseButton;
        break;
    case ButtonKind::Abort:
        SetCaption("Przerwij");
        ModalResult = mrAbort;
        icon = QStyle::SP_DialogCancelButton;
        break;
    case ButtonKind::Retry:
        SetCaption("&Ponów");
        ModalResult = mrRetry;
        icon = QStyle::SP_BrowserReload;
        break;
    case ButtonKind::Ignore:
        SetCaption("&Ignoruj");
        ModalResult = mrIgnore;
        break;
    case ButtonKind::Help:
        SetCaption("&Pomoc");
        icon = QStyle::SP_DialogHelpButton;
        break;
    case ButtonKind::All:
        SetCaption("&Wszystkie");
        ModalResult = mrAll;
        break;
    case ButtonKind::Custom:
        break;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(detail::widgetOf(this)))
        b->setIcon(icon == QStyle::SP_CustomBase ? QIcon() : QApplication::style()->standardIcon(icon));
}

void Button::LoadGlyph(const std::string& path)
{
    if (auto* b = qobject_cast<QAbstractButton*>(detail::widgetOf(this)))
        b->setIcon(QIcon(qs(path)));
}

void Button::SetAction(Action* action)
{
    if (action_)
        action_->removeClient(this);
    // Passing null detaches the button, which then keeps the last caption, hint and states it took
    // over.
    action_ = action;
    if (action_)
    {
        action_->addClient(this);
        actionChanged();
    }
}

void Button::actionChanged()
{
    if (!action_)
        return;
    SetCaption(action_->Caption());
    SetHint(action_->Hint());
    SetEnabled(action_->Enabled());
    SetVisible(action_->Visible());
}

void Button::Click()
{
    // The result is set before the handler runs, so OnClick can still change the form's result.
    if (ModalResult != mrNone)
        if (Form* f = ParentForm())
            f->SetModalResult(ModalResult);
    if (OnClick)
        OnClick(this);
    else if (action_)
        action_->Execute();
}

SpeedButton::SpeedButton(Component* owner, Control* parent) : Button(owner)
{
    // Replace the push button by a tool button that keeps no focus.
    QWidget* old = detail::widgetOf(this);
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    old->setProperty("uiControl", QVariant());
    delete old;
    detail::ControlAccess::setWidget(*this, b);
    // The base class connection died with the push button, so the click has to be wired again.
    QObject::connect(b, &QToolButton::clicked, b, [this] {
        if (!impl()->destroying)
            detail::guarded(this, [&] { Click(); });
    });
    SetBounds(0, 0, 23, 22);
    if (parent)
        SetParent(parent);
}

void SpeedButton::SetFlat(bool flat)
{
    static_cast<QToolButton*>(detail::widgetOf(this))->setAutoRaise(flat);
}

bool SpeedButton::Down() const { return down_; }

void SpeedButton::SetDown(bool down)
{
    down_ = down;
    auto* b = static_cast<QToolButton*>(detail::widgetOf(this));
    // Qt ignores setChecked on a button that is not checkable.
    b->setCheckable(true);
    b->setChecked(down);
    // Only going down releases the siblings, so the nested SetDown(false) calls go no further.
    if (down && GroupIndex != 0 && Parent())
        for (Control* c : Parent()->Controls())
            if (auto* sb = dynamic_cast<SpeedButton*>(c); sb && sb != this && sb->GroupIndex == GroupIndex)
                sb->SetDown(false);
}

void SpeedButton::Click()
{
    // Qt has already toggled a checkable button when the click arrives, so the new state is worked
    // out from down_ and SetDown brings the widget back in line. With down_ true and AllowAllUp
    // false the argument is true, and the button Qt has just lifted is pressed again.
    if (GroupIndex != 0)
    {
        // A grouped button stays down; clicking the down one lifts it only with AllowAllUp.
        SetDown(!(down_ && AllowAllUp));
    }
    Button::Click();
}

}  // namespace ui
