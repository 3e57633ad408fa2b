/*
 * Gives a control whose look comes wholly from its OnPaint handler: each Qt paint event wraps a
 * painter in a Canvas and passes it on.
 */
#include "ui/PaintBox.h"

#include "ui/Canvas.h"
#include "ui/detail/CanvasImpl.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

namespace ui {

namespace {
class PaintWidget : public QWidget {
public:
    PaintBox* box = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!box || !box->OnPaint || box->impl()->destroying)
            return;
        // The painter is declared before the canvas, so it outlives it. Both end with this event,
        // so a handler must not keep the canvas.
        QPainter p(this);
        auto canvas = detail::makeCanvas(&p, rect());
        canvas->Font = box->GetFont();
        detail::guarded(box, [&] { box->OnPaint(box, *canvas); });
    }
};
}  // namespace

PaintBox::PaintBox(Component* owner, Control* parent) : Control(owner)
{
    auto* w = new PaintWidget;
    w->box = this;
    w->setFocusPolicy(Qt::NoFocus);
    detail::ControlAccess::setWidget(*this, w);
    impl()->tabStop = false;
    SetBounds(0, 0, 105, 105);
    if (parent)
        SetParent(parent);
}

}  // namespace ui
