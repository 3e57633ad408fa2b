/*
 * Keeps a tree of menu items in step with Qt's actions, menus and menu bars. A setter or a bound
 * action's change ends in apply(), which rewrites the QAction from the current state. Add and
 * Remove change the item tree and the Qt container together. A chosen QAction comes back through
 * Click(), which runs the item's handler or else its action. MainMenu and PopupMenu give their
 * root item a container up front, so items added to it land in the bar or the popup.
 */
#include "ui/Menu.h"

#include "ui/Form.h"
#include "ui/detail/ControlImpl.h"
#include "ui/detail/QtBridge.h"

#include "core/Text.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>

namespace ui {

using detail::qs;

// The item owns action and menu and deletes them; container only points, for a submenu at menu
// itself.
struct MenuItem::Impl {
    QAction* action = nullptr;
    QMenu* menu = nullptr;       // submenu, when the item has children
    QPointer<QWidget> container;  // where children's actions go (menu bar or menu); gone with its form
};

MenuItem::MenuItem(Component* owner) : Component(owner), d_(std::make_unique<Impl>())
{
    d_->action = new QAction;
    QObject::connect(d_->action, &QAction::triggered, d_->action, [this] {
        detail::guarded(this, [&] { Click(); });
    });
}

MenuItem::~MenuItem()
{
    if (action_)
        action_->removeClient(this);
    // Must run before the QAction is deleted: Remove() needs it to take the item out of the
    // parent's container.
    if (parent_)
        parent_->Remove(this);
    // A child destroyed later must not call Remove() on an item that is gone.
    for (MenuItem* i : std::vector<MenuItem*>(items_))
        i->parent_ = nullptr;
    delete d_->action;
    delete d_->menu;
}

void MenuItem::apply()
{
    QAction* a = d_->action;
    const std::string cap = action_ ? action_->Caption() : caption_;
    const ShortCut sc = action_ ? action_->GetShortCut() : shortCut_;
    a->setSeparator(cap == "-");
    QString text = qs(cap);
    // The shortcut is shown after a tab; the layer's own routing runs it.
    if (sc)
        text += QLatin1Char('\t') + detail::shortcutText(sc);
    a->setText(cap == "-" ? QString() : text);  // a separator shows no text
    // An item is checkable only while it is ticked, by itself or through its action.
    a->setCheckable(checked_ || (action_ && action_->Checked()));
    a->setChecked(action_ ? action_->Checked() : checked_);
    // The item's own flag can hide it although its action is visible, but cannot show it when the
    // action is hidden.
    a->setVisible(action_ ? action_->Visible() && visible_ : visible_);
    a->setEnabled(action_ ? action_->Enabled() && enabled_ : enabled_);
    a->setStatusTip(qs(action_ ? action_->Hint() : Hint));
}

void MenuItem::SetCaption(const std::string& c)
{
    caption_ = c;
    apply();
}
void MenuItem::SetShortCut(ShortCut sc)
{
    shortCut_ = sc;
    apply();
}
void MenuItem::SetChecked(bool on)
{
    checked_ = on;
    apply();
}
void MenuItem::SetVisible(bool on)
{
    visible_ = on;
    apply();
}
void MenuItem::SetEnabled(bool on)
{
    enabled_ = on;
    apply();
}

// The item's own caption and shortcut stay stored under the action's and show again after
// SetAction(nullptr).
void MenuItem::SetAction(Action* a)
{
    if (action_)
        action_->removeClient(this);
    action_ = a;
    if (a)
        a->addClient(this);
    apply();
}

void MenuItem::actionChanged() { apply(); }

// An item has one parent, so it leaves the old one first; adding it again to the same parent moves
// it to the end.
void MenuItem::Add(MenuItem* item)
{
    if (item->parent_)
        item->parent_->Remove(item);
    item->parent_ = this;
    items_.push_back(item);
    if (!d_->container)
    {
        d_->menu = new QMenu;
        d_->action->setMenu(d_->menu);
        d_->container = d_->menu;
    }
    d_->container->addAction(item->d_->action);
    // A new top item may change the menu bar's height: the form lays out again.
    if (auto* bar = qobject_cast<QMenuBar*>(d_->container))
        if (Control* c = detail::controlOf(bar->parentWidget()))
            detail::ControlAccess::realign(*c);
}

void MenuItem::Remove(MenuItem* item)
{
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    if (d_->container)
        d_->container->removeAction(item->d_->action);
    item->parent_ = nullptr;
}

static std::string plain(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '&')
            out += c;
    return out;
}

// Searches depth first: an item's whole branch comes before its next sibling, and the first match
// wins. "&Open" matches "Open", since '&' is dropped on both sides.
MenuItem* MenuItem::FindByCaption(const std::string& caption) const
{
    for (MenuItem* i : items_)
    {
        const std::string cap = i->action_ ? i->action_->Caption() : i->caption_;
        if (core::SameText(plain(cap), plain(caption)))
            return i;
        if (MenuItem* f = i->FindByCaption(caption))
            return f;
    }
    return nullptr;
}

void MenuItem::Click()
{
    if (OnClick)
        OnClick(this);
    else if (action_)
        action_->Execute();
}

struct MainMenu::Impl {
    QMenuBar* bar = nullptr;
};

MainMenu::MainMenu(Form* form) : Component(form), d_(std::make_unique<Impl>())
{
    root_ = new MenuItem(this);
    QWidget* fw = detail::widgetOf(form);
    d_->bar = new QMenuBar(fw);
    d_->bar->setFocusPolicy(Qt::NoFocus);
    root_->impl()->container = d_->bar;
    // The bar sits above the client area; aligned controls start below it.
    const int h = d_->bar->sizeHint().height();
    d_->bar->setGeometry(0, 0, fw->width(), h);
    fw->setContentsMargins(0, h, 0, 0);
    d_->bar->show();
}

MainMenu::~MainMenu() = default;

PopupMenu::PopupMenu(Component* owner) : Component(owner)
{
    root_ = new MenuItem(this);
    root_->impl()->menu = new QMenu;
    root_->impl()->container = root_->impl()->menu;
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::Popup(int x, int y)
{
    // The handler runs before the menu shows, so it can still change the items.
    if (OnPopup)
        detail::guarded(this, [&] { OnPopup(this); });
    root_->impl()->menu->popup(QPoint(x, y));
}

}  // namespace ui
