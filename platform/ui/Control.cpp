#include "ui/Control.h"

#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QApplication>
#include <QMenuBar>
#include <algorithm>

namespace ui {

namespace detail {

void ControlAccess::setWidget(Control& c, QWidget* w, QWidget* client)
{
    c.d_->widget = w;
    c.d_->client = client ? client : w;
    w->setProperty("uiControl", QVariant::fromValue(static_cast<void*>(&c)));
    if (!c.Name().empty())
        w->setObjectName(qs(c.Name()));
    const QSize size = w->sizeHint();
    c.d_->width = size.width() > 0 ? size.width() : 100;
    c.d_->height = size.height() > 0 ? size.height() : 25;
    c.d_->font = fromQFont(w->font(), clWindowText);
}

Control* controlOf(const QObject* o)
{
    for (; o; o = o->parent())
    {
        const QVariant v = o->property("uiControl");
        if (v.isValid())
        {
            auto* c = static_cast<Control*>(v.value<void*>());
            if (c && !c->impl()->destroying)
                return c;
            return nullptr;
        }
        // A window of Qt's own over a form (a file or print dialog) is not the form's: its
        // keys and clicks are its own. Popups (a combo's list) belong to their control.
        if (o->isWidgetType())
        {
            const auto* w = static_cast<const QWidget*>(o);
            if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
                return nullptr;
        }
    }
    return nullptr;
}

}  // namespace detail

using detail::qs;
using detail::ss;

Control::Control(Component* owner) : Component(owner), d_(std::make_unique<Impl>())
{
    detail::ensureRouter();
}

static void markDestroying(Control* c)
{
    c->impl()->destroying = true;
    if (QWidget* w = c->impl()->widget)
        w->blockSignals(true);
    for (Control* ch : c->Controls())
        markDestroying(ch);
}

Control::~Control()
{
    markDestroying(this);
    // Child controls die with their parent, whoever owns them.
    while (!d_->children.empty())
        delete d_->children.back();
    if (d_->parent)
    {
        // A control being destroyed stops being its form's active one.
        if (Form* f = ParentForm(); f && f->ActiveControl() == this)
            f->SetActiveControl(nullptr);
        auto& sib = d_->parent->d_->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        if (!d_->parent->d_->destroying)
            d_->parent->realign();
        d_->parent = nullptr;
    }
    if (d_->widget)
    {
        d_->widget->setProperty("uiControl", QVariant());
        delete d_->widget.data();
    }
}

void Control::SetName(const std::string& name)
{
    Component::SetName(name);
    if (d_->widget)
        d_->widget->setObjectName(qs(name));
}

Control* Control::Parent() const { return d_->parent; }
const std::vector<Control*>& Control::Controls() const { return d_->children; }

void Control::SetParent(Control* parent)
{
    if (parent == d_->parent)
        return;
    for (Control* p = parent; p; p = p->d_->parent)
        if (p == this)
            throw std::invalid_argument("control cannot be its own parent");
    if (d_->parent)
    {
        // A control leaving its form takes the form's active control with it: the form
        // forgets it (it may be deleted while away).
        if (Form* f = ParentForm(); f && ContainsFocus() && (!parent || parent->ParentForm() != f))
            f->SetActiveControl(nullptr);
        auto& sib = d_->parent->d_->children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        d_->parent->realign();
    }
    d_->parent = parent;
    QWidget* w = d_->widget;
    if (!w)
        return;
    if (parent)
    {
        parent->d_->children.push_back(this);
        w->setParent(parent->d_->client);
        w->setGeometry(d_->left, d_->top, d_->width, d_->height);
        w->setVisible(d_->visible);
        parent->realign();
    }
    else
    {
        w->hide();
        w->setParent(nullptr);
    }
}

int Control::Left() const { return d_->widget && d_->parent ? d_->widget->x() : d_->left; }
int Control::Top() const { return d_->widget && d_->parent ? d_->widget->y() : d_->top; }
int Control::Width() const
{
    return d_->widget && d_->widget->testAttribute(Qt::WA_Resized) ? d_->widget->width()
                                                                   : d_->width;
}
int Control::Height() const
{
    return d_->widget && d_->widget->testAttribute(Qt::WA_Resized) ? d_->widget->height()
                                                                   : d_->height;
}

void Control::SetBounds(int left, int top, int width, int height)
{
    d_->left = left;
    d_->top = top;
    d_->width = std::max(0, width);
    d_->height = std::max(0, height);
    if (QWidget* w = d_->widget)
    {
        if (w->isWindow())
        {
            w->move(left, top);
            // A shown dialog has a fixed size, and code may still resize it.
            if (w->minimumSize() == w->maximumSize())
                w->setFixedSize(d_->width, d_->height);
            else
                w->resize(d_->width, d_->height);
        }
        else
            w->setGeometry(left, top, d_->width, d_->height);
    }
    if (d_->parent && d_->align != Align::None)
        d_->parent->realign();
}

void Control::SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
void Control::SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
void Control::SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
void Control::SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

Rect Control::BoundsRect() const
{
    return Rect{Left(), Top(), Left() + Width(), Top() + Height()};
}

int Control::ClientWidth() const
{
    return d_->client ? d_->client->contentsRect().width() : Width();
}
int Control::ClientHeight() const
{
    return d_->client ? d_->client->contentsRect().height() : Height();
}

Align Control::GetAlign() const { return d_->align; }
void Control::SetAlign(Align a)
{
    d_->align = a;
    if (d_->parent)
        d_->parent->realign();
}

void Control::realign()
{
    QWidget* host = d_->client;
    if (!host)
        return;
    if (auto* bar = host->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
    {
        // The menu bar sits above the client area; its height follows its items.
        const int h = bar->heightForWidth(std::max(1, host->width()));
        const int barH = h > 0 ? h : bar->sizeHint().height();
        bar->setGeometry(0, 0, host->width(), barH);
        const QMargins m = host->contentsMargins();
        if (m.top() != barH)
            host->setContentsMargins(m.left(), barH, m.right(), m.bottom());
    }
    QRect r = host->contentsRect();
    auto place = [&](Align which) {
        for (Control* c : d_->children)
        {
            if (c->d_->align != which || !c->d_->visible || !c->d_->widget)
                continue;
            QWidget* w = c->d_->widget;
            switch (which)
            {
            case Align::Top:
                w->setGeometry(r.left(), r.top(), r.width(), c->d_->height);
                r.setTop(r.top() + c->d_->height);
                break;
            case Align::Bottom:
                w->setGeometry(r.left(), r.bottom() + 1 - c->d_->height, r.width(), c->d_->height);
                r.setBottom(r.bottom() - c->d_->height);
                break;
            case Align::Left:
                w->setGeometry(r.left(), r.top(), c->d_->width, r.height());
                r.setLeft(r.left() + c->d_->width);
                break;
            case Align::Right:
                w->setGeometry(r.right() + 1 - c->d_->width, r.top(), c->d_->width, r.height());
                r.setRight(r.right() - c->d_->width);
                break;
            case Align::Client:
                w->setGeometry(r);
                break;
            case Align::None:
                break;
            }
        }
    };
    place(Align::Top);
    place(Align::Bottom);
    place(Align::Left);
    place(Align::Right);
    place(Align::Client);
}

bool Control::Visible() const { return d_->visible; }
void Control::SetVisible(bool v)
{
    d_->visible = v;
    if (d_->widget && (d_->parent || !v))
        d_->widget->setVisible(v);
    if (d_->parent && d_->align != Align::None)
        d_->parent->realign();
}

bool Control::Showing() const
{
    for (const Control* c = this; c; c = c->d_->parent)
        if (!c->d_->visible)
            return false;
    const Form* f = ParentForm();
    return f && f->impl()->widget && f->impl()->widget->isVisible();
}

bool Control::Enabled() const { return d_->enabled; }
void Control::SetEnabled(bool v)
{
    d_->enabled = v;
    if (d_->widget)
        d_->widget->setEnabled(v);
}

void Control::BringToFront()
{
    if (d_->widget)
        d_->widget->raise();
}
void Control::SendToBack()
{
    if (d_->widget)
        d_->widget->lower();
}

std::string Control::Caption() const { return d_->caption; }
void Control::SetCaption(const std::string& text)
{
    d_->caption = text;
    captionChanged();
}

const std::string& Control::Hint() const { return d_->hint; }
static void applyHint(Control::Impl& d)
{
    if (d.widget)
        d.widget->setToolTip(d.showHint ? qs(d.hint) : QString());
}
void Control::SetHint(const std::string& hint)
{
    d_->hint = hint;
    applyHint(*d_);
}
bool Control::ShowHint() const { return d_->showHint; }
void Control::SetShowHint(bool v)
{
    d_->showHint = v;
    applyHint(*d_);
}

Color Control::GetColor() const { return d_->color; }
void Control::SetColor(Color c)
{
    d_->color = c;
    QWidget* w = d_->widget;
    if (!w)
        return;
    QPalette pal = w->palette();
    if (c == clDefault)
    {
        const QPalette def = QApplication::palette(w);
        pal.setColor(QPalette::Base, def.color(QPalette::Base));
        pal.setColor(QPalette::Window, def.color(QPalette::Window));
        pal.setColor(QPalette::Button, def.color(QPalette::Button));
    }
    else
    {
        const QColor qc = detail::toQColor(c);
        pal.setColor(QPalette::Base, qc);
        pal.setColor(QPalette::Window, qc);
        pal.setColor(QPalette::Button, qc);
        w->setAutoFillBackground(true);
    }
    w->setPalette(pal);
}

ui::Font Control::GetFont() const { return d_->font; }
void Control::SetFont(const ui::Font& f)
{
    d_->font = f;
    d_->fontSet = true;
    QWidget* w = d_->widget;
    if (!w)
        return;
    w->setFont(detail::toQFont(f));
    QPalette pal = w->palette();
    const QColor qc = detail::toQColor(f.Color);
    pal.setColor(QPalette::WindowText, qc);
    pal.setColor(QPalette::Text, qc);
    pal.setColor(QPalette::ButtonText, qc);
    w->setPalette(pal);
}
void Control::SetFontColor(Color c)
{
    ui::Font f = GetFont();
    f.Color = c;
    SetFont(f);
}
void Control::SetFontBold(bool b)
{
    ui::Font f = GetFont();
    f.Bold = b;
    SetFont(f);
}

void Control::SetCursor(int cursor)
{
    if (d_->widget)
        d_->widget->setCursor(detail::toQCursor(cursor));
}

void Control::Invalidate()
{
    if (d_->widget)
        d_->widget->update();
}
void Control::Repaint()
{
    if (d_->widget)
        d_->widget->repaint();
}

bool Control::TabStop() const { return d_->tabStop; }
void Control::SetTabStop(bool v) { d_->tabStop = v; }
int Control::TabOrder() const
{
    if (!d_->parent)
        return -1;
    const auto& sib = d_->parent->d_->children;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}
void Control::SetTabOrder(int order)
{
    // Tab order is the order among the parent's children; alignment follows it too,
    // as it does for the forms' panels.
    if (!d_->parent)
        return;
    auto& sib = d_->parent->d_->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    order = std::clamp(order, 0, int(sib.size()));
    sib.insert(sib.begin() + order, this);
}

bool Control::CanFocus() const
{
    for (const Control* c = this; c; c = c->d_->parent)
        if (!c->d_->visible || !c->d_->enabled)
            return false;
    return d_->widget && d_->widget->focusPolicy() != Qt::NoFocus && !d_->destroying;
}

void Control::SetFocus()
{
    QWidget* w = d_->widget;
    if (!w)
        return;
    if (Form* f = ParentForm())
    {
        f->setActiveControlTracked(this);
        // The control left refused to let the focus go (or an OnEnter moved it on).
        if (f->ActiveControl() != this)
            return;
    }
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    target->setFocus(Qt::OtherFocusReason);
}

bool Control::Focused() const
{
    const Form* f = ParentForm();
    return f && f->ActiveControl() == this;
}

bool Control::ContainsFocus() const
{
    const Form* f = ParentForm();
    if (!f)
        return false;
    for (const Control* c = f->ActiveControl(); c; c = c->d_->parent)
        if (c == this)
            return true;
    return false;
}

Form* Control::ParentForm() const
{
    Form* found = nullptr;
    for (const Control* c = this; c; c = c->d_->parent)
        if (auto* f = dynamic_cast<Form*>(const_cast<Control*>(c)))
            found = f;
    return found;
}

Point Control::ClientToScreen(Point p) const
{
    const QWidget* w = detail::widgetOf(this);
    if (!w)
        return p;
    const QPoint g = w->mapToGlobal(QPoint(p.x, p.y));
    return {g.x(), g.y()};
}

PopupMenu* Control::GetPopupMenu() const { return d_->popup; }
void Control::SetPopupMenu(PopupMenu* menu) { d_->popup = menu; }

void Control::doEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void Control::doExit()
{
    if (OnExit)
        OnExit(this);
}

void Control::doKeyDown(int& key, ShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void Control::doKeyPress(char32_t& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void Control::Click()
{
    if (OnClick)
        OnClick(this);
}

}  // namespace ui
