#include "ui/Frame.h"

#include "ui/Form.h"
#include "ui/detail/ControlImpl.h"

namespace ui {

Frame::Frame(Component* owner, Control* parent) : Control(owner)
{
    auto* w = new QWidget;
    w->setFocusPolicy(Qt::NoFocus);
    detail::ControlAccess::setWidget(*this, w);
    impl()->tabStop = false;
    SetBounds(0, 0, 320, 240);
    if (parent)
        SetParent(parent);
}

void Frame::PlaceInto(Control* parent, Align align)
{
    SetAlign(align);
    SetParent(parent);
}

void Frame::SetModalResult(int result)
{
    if (Form* f = ParentForm())
        f->SetModalResult(result);
}

}  // namespace ui
