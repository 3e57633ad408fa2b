#include "ui/ToolBar.h"

#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/detail/ControlImpl.h"

#include <QBoxLayout>
#include <QWidget>
#include <algorithm>

namespace ui {

ToolBar::ToolBar(Component* owner, Control* parent) : Panel(owner, parent)
{
    SetBevelOuter(BevelCut::None);
    SetHeight(28);
    SetAlign(Align::Top);
}

SpeedButton* ToolBar::AddButton(const std::string& name, Action* action)
{
    auto* b = new SpeedButton(Owner() ? Owner() : this, this);
    if (!name.empty())
        b->SetName(name);
    if (action)
        b->SetAction(action);
    items_.push_back(b);
    Arrange();
    return b;
}

void ToolBar::AddSeparator()
{
    items_.push_back(nullptr);
    Arrange();
}

void ToolBar::Insert(Control* item, Control* before)
{
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    items_.insert(before ? std::find(items_.begin(), items_.end(), before) : items_.end(), item);
    // A bar described with a Row layout: the item moves in the layout, before `before` or
    // after the last button.
    QWidget* client = detail::ControlAccess::client(*this);
    if (auto* box = client ? qobject_cast<QBoxLayout*>(client->layout()) : nullptr)
    {
        QWidget* w = detail::widgetOf(item);
        box->removeWidget(w);
        int at = before ? box->indexOf(detail::widgetOf(before)) : -1;
        if (at < 0)
        {
            for (Control* c : Controls())
                if (c != item && dynamic_cast<SpeedButton*>(c))
                    at = std::max(at, box->indexOf(detail::widgetOf(c)) + 1);
            if (at < 0)
                at = box->count();
        }
        box->insertWidget(at, w);
        return;
    }
    Arrange();
}

void ToolBar::Arrange()
{
    // A described bar's layout places its items.
    if (QWidget* client = detail::ControlAccess::client(*this); client && client->layout())
        return;
    int x = 2;
    for (Control* c : items_)
    {
        if (!c)
        {
            x += 8;
            continue;
        }
        if (!c->Visible())
            continue;
        int w = ButtonWidth;
        if (!c->Caption().empty())
            if (QWidget* bw = detail::widgetOf(c))
                w = std::max(w, bw->sizeHint().width());
        c->SetBounds(x, 2, w, Height() - 4);
        x += w + 1;
    }
}

}  // namespace ui
