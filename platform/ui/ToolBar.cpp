#include "ui/ToolBar.h"

#include "ui/Action.h"
#include "ui/Button.h"
#include "ui/detail/ControlImpl.h"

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
    Arrange();
}

void ToolBar::Arrange()
{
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
