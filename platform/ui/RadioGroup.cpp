/*
 * Shows a list of strings as exclusive radio buttons in a titled box and reports changes of the
 * choice. Each button's id in the QButtonGroup is its index in items_, so toggles, layout and
 * index_ share one numbering. New items rebuild the buttons, restore the choice and place them; a
 * resize or a new column count just places them again. User toggles and SetItemIndex both report
 * through indexChanged.
 */
#include "ui/RadioGroup.h"

#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QRadioButton>

namespace ui {

namespace {
class RadioGroupWidget : public QGroupBox {
public:
    QButtonGroup group;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QGroupBox::resizeEvent(e);
        if (onResize)
            onResize();
    }
};
RadioGroupWidget* rgw(const Control* c) { return static_cast<RadioGroupWidget*>(detail::widgetOf(c)); }
}  // namespace

RadioGroup::RadioGroup(Component* owner, Control* parent) : Control(owner)
{
    auto* g = new RadioGroupWidget;
    g->group.setExclusive(true);
    g->setFocusPolicy(Qt::TabFocus);
    detail::ControlAccess::setWidget(*this, g);
    impl()->clickFromMouse = false;
    g->onResize = [this] { layoutButtons(); };
    // A new choice toggles the old button off and the new one on; dropping the off signal makes
    // indexChanged run once. While updating_ is set, SetItemIndex does the reporting itself.
    QObject::connect(&g->group, &QButtonGroup::idToggled, g, [this](int id, bool on) {
        if (!on || updating_ || impl()->destroying)
            return;
        index_ = id;
        detail::guarded(this, [&] { indexChanged(); });
    });
    SetBounds(0, 0, 185, 105);
    if (parent)
        SetParent(parent);
}

void RadioGroup::SetCaption(const std::string& text)
{
    Control::SetCaption(text);
    rgw(this)->setTitle(detail::qs(text));
}

void RadioGroup::SetItems(const std::vector<std::string>& items)
{
    items_ = items;
    // Cleared here, before SetItemIndex compares, so a choice lost to a shorter list does not fire
    // OnClick: index 4 with 3 new items becomes -1 silently.
    if (index_ >= int(items_.size()))
        index_ = -1;
    rebuild();
}

void RadioGroup::SetColumns(int n)
{
    columns_ = std::max(1, n);
    layoutButtons();
}

void RadioGroup::rebuild()
{
    RadioGroupWidget* g = rgw(this);
    // buttons() returns a copy, so the group can shrink during the loop.
    for (QAbstractButton* b : g->group.buttons())
    {
        g->group.removeButton(b);
        delete b;
    }
    for (int i = 0; i < int(items_.size()); ++i)
    {
        auto* b = new QRadioButton(detail::qs(items_[std::size_t(i)]), g);
        b->setFocusPolicy(Qt::StrongFocus);
        g->group.addButton(b, i);
        b->setEnabled(Enabled());
        // A child added to a parent already on screen stays hidden until it is shown.
        b->show();
    }
    SetItemIndex(index_);
    layoutButtons();
}

void RadioGroup::layoutButtons()
{
    RadioGroupWidget* g = rgw(this);
    const auto buttons = g->group.buttons();
    if (buttons.isEmpty())
        return;
    const QRect r = g->contentsRect().adjusted(8, 18, -4, -4);
    // Rounds up, and the buttons fill column by column: 5 items in 2 columns give (5 + 2 - 1) / 2
    // = 3 rows, so id 3 lands at column 1, row 0.
    const int rows = (int(buttons.size()) + columns_ - 1) / columns_;
    const int colW = r.width() / columns_;
    const int rowH = std::max(17, r.height() / std::max(1, rows));
    for (QAbstractButton* b : buttons)
    {
        const int id = g->group.id(b);
        const int col = id / rows;
        const int row = id % rows;
        b->setGeometry(r.left() + col * colW, r.top() + row * rowH, colW - 2, std::min(rowH, 20));
    }
}

void RadioGroup::SetItemIndex(int i)
{
    if (i < -1 || i >= int(items_.size()))
        i = -1;
    const bool changed = i != index_;
    index_ = i;
    RadioGroupWidget* g = rgw(this);
    updating_ = true;
    if (i < 0)
    {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while all are cleared.
        g->group.setExclusive(false);
        for (QAbstractButton* b : g->group.buttons())
            b->setChecked(false);
        g->group.setExclusive(true);
        g->setFocusProxy(g->group.buttons().isEmpty() ? nullptr : g->group.buttons().first());
    }
    else if (QAbstractButton* b = g->group.button(i))
    {
        b->setChecked(true);
        g->setFocusProxy(b);
    }
    updating_ = false;
    if (changed)
        indexChanged();
}

void RadioGroup::SetEnabled(bool v)
{
    Control::SetEnabled(v);
    for (QAbstractButton* b : rgw(this)->group.buttons())
        b->setEnabled(v);
}

void RadioGroup::indexChanged()
{
    if (OnClick)
        OnClick(this);
}

}  // namespace ui
