/*
 * Provides three containers over Qt widgets: a panel with bevels and a caption, a group box and a
 * scrolling box. Their constructors attach the Qt widget first, since later calls reach it through
 * widgetOf, and set the parent last, when the control is ready. Changes that affect the room for
 * children, such as a new frame or content size, end in realign().
 */
#include "ui/Panel.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace ui {

namespace {
// QFrame draws no text of its own, so the caption is painted over the frame.
class PanelWidget : public QFrame {
public:
    QString caption;
    Qt::Alignment align = Qt::AlignCenter;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        if (caption.isEmpty())
            return;
        QPainter p(this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        // Keeps 3 pixels free on either side: contents 181 wide leave 175 for the text.
        p.drawText(contentsRect().adjusted(3, 0, -3, 0), int(align | Qt::AlignVCenter), caption);
    }
};
}  // namespace

Panel::Panel(Component* owner, Control* parent) : Control(owner)
{
    auto* f = new PanelWidget;
    f->setFocusPolicy(Qt::NoFocus);
    detail::ControlAccess::setWidget(*this, f);
    impl()->tabStop = false;
    impl()->clickFromMouse = true;
    SetBounds(0, 0, 185, 41);
    applyFrame();
    if (parent)
        SetParent(parent);
}

void Panel::SetCaption(const std::string& text)
{
    Control::SetCaption(text);
    auto* f = static_cast<PanelWidget*>(detail::widgetOf(this));
    f->caption = detail::qs(text);
    // Changing the widget's caption field repaints nothing by itself.
    f->update();
}

// The first match wins: a single border, then any lowered bevel, then any raised one. An outer
// Raised with an inner Lowered is therefore drawn sunken. The frame's width may change with its
// style, so the children are aligned again.
void Panel::applyFrame()
{
    auto* f = static_cast<QFrame*>(detail::widgetOf(this));
    if (single_)
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
    else if (outer_ == BevelCut::Lowered || inner_ == BevelCut::Lowered)
        f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (outer_ == BevelCut::Raised || inner_ == BevelCut::Raised)
        f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    else
        f->setFrameStyle(QFrame::NoFrame);
    realign();
}

void Panel::SetBevelOuter(BevelCut b)
{
    outer_ = b;
    applyFrame();
}
void Panel::SetBevelInner(BevelCut b)
{
    inner_ = b;
    applyFrame();
}
void Panel::SetBorderSingle(bool single)
{
    single_ = single;
    applyFrame();
}

// Sets only the horizontal part; the paint code adds the vertical centring.
void Panel::SetCaptionAlignment(Alignment a)
{
    auto* f = static_cast<PanelWidget*>(detail::widgetOf(this));
    f->align = a == Alignment::Left ? Qt::AlignLeft : a == Alignment::Right ? Qt::AlignRight
                                                                              : Qt::AlignHCenter;
    f->update();
}

void Panel::SetEnabled(bool v) { Control::SetEnabled(v); }

GroupBox::GroupBox(Component* owner, Control* parent) : Control(owner)
{
    auto* g = new QGroupBox;
    g->setFocusPolicy(Qt::NoFocus);
    // Aligned children keep clear of the caption strip.
    g->setContentsMargins(2, 16, 2, 2);
    detail::ControlAccess::setWidget(*this, g);
    impl()->tabStop = false;
    impl()->clickFromMouse = false;
    // Qt sends clicked when the user works the check box, not when SetChecked changes it, so
    // setting the state from code does not run OnClick.
    QObject::connect(g, &QGroupBox::clicked, g, [this] {
        if (OnClick && !impl()->destroying)
            detail::guarded(this, [&] { OnClick(this); });
    });
    SetBounds(0, 0, 185, 105);
    if (parent)
        SetParent(parent);
}

void GroupBox::SetCaption(const std::string& text)
{
    Control::SetCaption(text);
    static_cast<QGroupBox*>(detail::widgetOf(this))->setTitle(detail::qs(text));
}

// Qt starts a checkable box as checked and disables its children while it is unchecked.
void GroupBox::SetCheckable(bool on)
{
    static_cast<QGroupBox*>(detail::widgetOf(this))->setCheckable(on);
}
bool GroupBox::Checked() const
{
    return static_cast<QGroupBox*>(detail::widgetOf(this))->isChecked();
}
void GroupBox::SetChecked(bool on)
{
    static_cast<QGroupBox*>(detail::widgetOf(this))->setChecked(on);
}

ScrollBox::ScrollBox(Component* owner, Control* parent) : Control(owner)
{
    auto* s = new QScrollArea;
    auto* inner = new QWidget;
    inner->resize(100, 100);
    s->setWidget(inner);
    // The inner widget keeps the size given to it, and scroll bars appear once it outgrows the
    // viewport.
    s->setWidgetResizable(false);
    s->setFocusPolicy(Qt::NoFocus);
    // The inner widget is passed as the client, the part that SetContentSize resizes.
    detail::ControlAccess::setWidget(*this, s, inner);
    impl()->tabStop = false;
    SetBounds(0, 0, 185, 105);
    if (parent)
        SetParent(parent);
}

void ScrollBox::SetContentSize(int width, int height)
{
    detail::ControlAccess::client(*this)->resize(width, height);
    realign();
}

// The width that is really visible, without the frame and a shown vertical scroll bar.
int ScrollBox::ViewportWidth() const
{
    return static_cast<QScrollArea*>(detail::widgetOf(this))->viewport()->width();
}

void ScrollBox::SetHorzScrollBarVisible(bool on)
{
    static_cast<QScrollArea*>(detail::widgetOf(this))
        ->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int ScrollBox::VertScrollPosition() const
{
    return static_cast<QScrollArea*>(detail::widgetOf(this))->verticalScrollBar()->value();
}

// Qt holds the value to the bar's range: content 300 high in a viewport of 100 scrolls to 200 at
// most, so 250 ends at 200.
void ScrollBox::SetVertScrollPosition(int pos)
{
    static_cast<QScrollArea*>(detail::widgetOf(this))->verticalScrollBar()->setValue(pos);
}

}  // namespace ui
