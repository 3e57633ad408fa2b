#include "ui/CheckBox.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QCheckBox>
#include <QRadioButton>

namespace ui {

static QCheckBox* cb(const Control* c) { return static_cast<QCheckBox*>(detail::widgetOf(c)); }

CheckBox::CheckBox(Component* owner, Control* parent) : Control(owner)
{
    auto* b = new QCheckBox;
    b->setFocusPolicy(Qt::StrongFocus);
    detail::ControlAccess::setWidget(*this, b);
    impl()->clickFromMouse = false;
    QObject::connect(b, &QCheckBox::stateChanged, b, [this] {
        if (!impl()->destroying)
            detail::guarded(this, [&] { stateChanged(); });
    });
    SetBounds(0, 0, 97, 17);
    if (parent)
        SetParent(parent);
}

void CheckBox::SetCaption(const std::string& text)
{
    Control::SetCaption(text);
    cb(this)->setText(detail::qs(text));
}

bool CheckBox::Checked() const { return cb(this)->checkState() == Qt::Checked; }
void CheckBox::SetChecked(bool on) { SetState(on ? CheckState::Checked : CheckState::Unchecked); }

CheckState CheckBox::State() const
{
    switch (cb(this)->checkState())
    {
    case Qt::Checked: return CheckState::Checked;
    case Qt::PartiallyChecked: return CheckState::Grayed;
    default: return CheckState::Unchecked;
    }
}

void CheckBox::SetState(CheckState s)
{
    QCheckBox* b = cb(this);
    if (s == CheckState::Grayed)
        b->setTristate(true);
    b->setCheckState(s == CheckState::Checked  ? Qt::Checked
                     : s == CheckState::Grayed ? Qt::PartiallyChecked
                                               : Qt::Unchecked);
}

void CheckBox::Click()
{
    if (AllowGrayed)
        SetState(State() == CheckState::Unchecked ? CheckState::Checked
                 : State() == CheckState::Checked ? CheckState::Grayed
                                                  : CheckState::Unchecked);
    else
        SetChecked(!Checked());
}

void CheckBox::stateChanged()
{
    if (OnClick)
        OnClick(this);
}

static QRadioButton* rb(const Control* c) { return static_cast<QRadioButton*>(detail::widgetOf(c)); }

RadioButton::RadioButton(Component* owner, Control* parent) : Control(owner)
{
    auto* b = new QRadioButton;
    b->setFocusPolicy(Qt::StrongFocus);
    detail::ControlAccess::setWidget(*this, b);
    impl()->clickFromMouse = false;
    QObject::connect(b, &QRadioButton::toggled, b, [this](bool on) {
        if (on && OnClick && !impl()->destroying)
            detail::guarded(this, [&] { OnClick(this); });
    });
    SetBounds(0, 0, 113, 17);
    if (parent)
        SetParent(parent);
}

void RadioButton::SetCaption(const std::string& text)
{
    Control::SetCaption(text);
    rb(this)->setText(detail::qs(text));
}
bool RadioButton::Checked() const { return rb(this)->isChecked(); }
void RadioButton::SetChecked(bool on) { rb(this)->setChecked(on); }
void RadioButton::Click() { SetChecked(true); }

}  // namespace ui
