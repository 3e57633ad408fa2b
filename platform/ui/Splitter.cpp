/*
 * Provides a framed decoration and a drag bar that resizes a neighbouring control. SplitterWidget
 * turns mouse moves into pixel steps along the axis given by the splitter's alignment and hands
 * them to MoveBy, which finds the neighbour in the parent's control list, changes its size and
 * calls OnMoved. The order of that list therefore decides what a splitter resizes.
 */
#include "ui/Splitter.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QFrame>
#include <QMouseEvent>

namespace ui {

Bevel::Bevel(Component* owner, Control* parent) : Control(owner)
{
    auto* f = new QFrame;
    f->setFocusPolicy(Qt::NoFocus);
    f->setFrameStyle(QFrame::Box | QFrame::Sunken);
    detail::ControlAccess::setWidget(*this, f);
    impl()->tabStop = false;
    SetBounds(0, 0, 50, 50);
    if (parent)
        SetParent(parent);
}

void Bevel::SetShape(Shape s)
{
    auto* f = static_cast<QFrame*>(detail::widgetOf(this));
    switch (s)
    {
    case Shape::Box:
    case Shape::Frame: f->setFrameStyle(QFrame::Box | QFrame::Sunken); break;
    case Shape::TopLine:
    case Shape::BottomLine: f->setFrameStyle(QFrame::HLine | QFrame::Sunken); break;
    case Shape::LeftLine:
    case Shape::RightLine: f->setFrameStyle(QFrame::VLine | QFrame::Sunken); break;
    }
}

namespace {
class SplitterWidget : public QWidget {
public:
    Splitter* owner = nullptr;
    int start = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Global coordinates are used because the splitter itself moves during the drag, which
        // would shift local ones.
        start = horizontal() ? int(e->globalPosition().y()) : int(e->globalPosition().x());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        const int now = horizontal() ? int(e->globalPosition().y()) : int(e->globalPosition().x());
        owner->MoveBy(now - start);
        // Each event passes on just the new distance: a press at 100 and moves to 104 and 110 give
        // steps of 4 and 6.
        start = now;
    }
    bool horizontal() const
    {
        const Align a = owner->GetAlign();
        return a == Align::Top || a == Align::Bottom;
    }
};
}  // namespace

Splitter::Splitter(Component* owner, Control* parent) : Control(owner)
{
    auto* w = new SplitterWidget;
    w->owner = this;
    w->setFocusPolicy(Qt::NoFocus);
    w->setCursor(Qt::SplitHCursor);
    detail::ControlAccess::setWidget(*this, w);
    impl()->tabStop = false;
    SetBounds(0, 0, 3, 100);
    SetAlign(Align::Left);
    if (parent)
        SetParent(parent);
}

void Splitter::MoveBy(int delta)
{
    if (!Parent() || delta == 0)
        return;
    // The control aligned the same way just before the splitter is the one resized.
    Control* target = nullptr;
    for (Control* c : Parent()->Controls())
    {
        if (c == this)
            break;
        // The search goes on up to the splitter, so the last match wins: with two visible
        // left-aligned controls before it, the second is resized. Hidden ones are passed over.
        if (c->GetAlign() == GetAlign() && c->Visible())
            target = c;
    }
    if (!target)
        return;
    const Align a = GetAlign();
    // Right and bottom neighbours grow as the bar moves towards smaller coordinates, so delta is
    // subtracted: width 200 and delta -15 give 215. MinSize bounds the result: a left neighbour 40
    // wide with delta -25 stops at 30.
    if (a == Align::Left)
        target->SetWidth(std::max(MinSize, target->Width() + delta));
    else if (a == Align::Right)
        target->SetWidth(std::max(MinSize, target->Width() - delta));
    else if (a == Align::Top)
        target->SetHeight(std::max(MinSize, target->Height() + delta));
    else if (a == Align::Bottom)
        target->SetHeight(std::max(MinSize, target->Height() - delta));
    // Reached whenever a neighbour was found, even if MinSize kept its size unchanged.
    if (OnMoved)
        detail::guarded(this, [&] { OnMoved(this); });
}

}  // namespace ui
