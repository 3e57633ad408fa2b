/*
 * Wraps a QSpinBox, which itself holds the value and the range, so the methods pass straight
 * through and a value outside the range is clamped by Qt.
 */
#include "ui/SpinEdit.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QSpinBox>

namespace ui {

static QSpinBox* sb(const Control* c) { return static_cast<QSpinBox*>(detail::widgetOf(c)); }

SpinEdit::SpinEdit(Component* owner, Control* parent) : Control(owner)
{
    auto* s = new QSpinBox;
    s->setFocusPolicy(Qt::StrongFocus);
    s->setRange(0, 32000);
    detail::ControlAccess::setWidget(*this, s);
    impl()->clickFromMouse = false;
    // Fires for changes made in code too: with value 50, SetRange(0, 10) moves it to 10 and calls
    // OnChange. Setting the value it already has does not.
    QObject::connect(s, &QSpinBox::valueChanged, s, [this] {
        if (OnChange && !impl()->destroying)
            detail::guarded(this, [&] { OnChange(this); });
    });
    SetBounds(0, 0, 60, 21);
    if (parent)
        SetParent(parent);
}

int SpinEdit::Value() const { return sb(this)->value(); }
void SpinEdit::SetValue(int v) { sb(this)->setValue(v); }
void SpinEdit::SetRange(int min, int max) { sb(this)->setRange(min, max); }
int SpinEdit::MinValue() const { return sb(this)->minimum(); }
int SpinEdit::MaxValue() const { return sb(this)->maximum(); }

}  // namespace ui
