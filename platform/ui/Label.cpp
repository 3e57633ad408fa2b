#include "ui/Label.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include "core/Text.h"

#include <QLabel>

namespace ui {

Label::Label(Component* owner, Control* parent) : Control(owner)
{
    auto* l = new QLabel;
    l->setFocusPolicy(Qt::NoFocus);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detail::ControlAccess::setWidget(*this, l);
    impl()->tabStop = false;
    fit();
    if (parent)
        SetParent(parent);
}

static QLabel* lbl(const Control* c) { return static_cast<QLabel*>(detail::widgetOf(c)); }

void Label::SetCaption(const std::string& text)
{
    Control::SetCaption(text);
    // '&' marks an accelerator in captions; "&&" is a literal ampersand.
    QString t = detail::qs(text);
    QString shown;
    for (int i = 0; i < t.size(); ++i)
    {
        if (t[i] == '&' && i + 1 < t.size())
        {
            ++i;
            shown += t[i];
        }
        else
            shown += t[i];
    }
    lbl(this)->setText(shown);
    fit();
}

void Label::fit()
{
    if (!autoSize_)
        return;
    QLabel* l = lbl(this);
    if (l->wordWrap())
    {
        const int h = l->heightForWidth(std::max(1, Width()));
        SetHeight(h > 0 ? h : l->sizeHint().height());
    }
    else
    {
        const QSize s = l->sizeHint();
        SetBounds(Left(), Top(), s.width(), s.height());
    }
}

void Label::SetAutoSize(bool on)
{
    autoSize_ = on;
    fit();
}

void Label::SetWordWrap(bool on)
{
    lbl(this)->setWordWrap(on);
    fit();
}

void Label::SetAlignment(Alignment a)
{
    Qt::Alignment q = a == Alignment::Right    ? Qt::AlignRight
                      : a == Alignment::Center ? Qt::AlignHCenter
                                               : Qt::AlignLeft;
    lbl(this)->setAlignment(q | Qt::AlignTop);
}

void Label::SetTransparent(bool on)
{
    lbl(this)->setAutoFillBackground(!on);
}

void Label::SetFocusControl(Control* c)
{
    lbl(this)->setBuddy(detail::widgetOf(c));
}

}  // namespace ui

namespace ui {

std::string CaptionOfLabelFor(const Control& c)
{
    QWidget* w = detail::widgetOf(&c);
    Control* parent = c.Parent();
    if (!w || !parent)
        return {};
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    const Label* best = nullptr;
    int bestGap = 0;
    for (Control* ch : parent->Controls())
    {
        auto* l = dynamic_cast<Label*>(ch);
        if (!l)
            continue;
        QLabel* q = lbl(l);
        if (q->buddy() == w)
        {
            best = l;
            break;
        }
        const QRect lr(q->mapTo(q->window(), QPoint(0, 0)), q->size());
        const int mid = lr.center().y();
        if (mid < r.top() || mid > r.bottom() || lr.right() > r.left())
            continue;
        const int gap = r.left() - lr.right();
        if (!best || gap < bestGap)
        {
            best = l;
            bestGap = gap;
        }
    }
    if (!best)
        return {};
    std::string t;
    for (char ch : best->Caption())
        if (ch != '&')
            t += ch;
    t = core::Trim(t);
    if (!t.empty() && t.back() == ':')
        t.pop_back();
    return core::Trim(t);
}

}  // namespace ui
