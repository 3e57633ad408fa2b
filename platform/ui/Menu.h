#pragma once
// Main menu, popup menu and their items (bound to actions or with their own click).
#include "ui/Action.h"
#include "ui/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Form;
class Control;

class MenuItem : public Component, public ActionClient {
public:
    explicit MenuItem(Component* owner);
    ~MenuItem() override;

    // "-" makes a separator.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c);
    ShortCut GetShortCut() const { return shortCut_; }
    void SetShortCut(ShortCut sc);
    bool Checked() const { return checked_; }
    void SetChecked(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    std::string Hint;
    int HelpContext = 0;

    Action* GetAction() const { return action_; }
    void SetAction(Action* a);

    // Items below this one (a submenu).
    void Add(MenuItem* item);
    void Remove(MenuItem* item);
    const std::vector<MenuItem*>& Items() const { return items_; }
    int Count() const { return int(items_.size()); }
    MenuItem* Parent() const { return parent_; }
    // Finds an item by caption (without '&') anywhere below.
    MenuItem* FindByCaption(const std::string& caption) const;

    NotifyEvent OnClick;
    // Runs OnClick, or the action.
    void Click();

    void actionChanged() override;
    void actionDestroyed() override { action_ = nullptr; }

    struct Impl;
    Impl* impl() const { return d_.get(); }

private:
    void apply();
    std::unique_ptr<Impl> d_;
    std::string caption_;
    ShortCut shortCut_ = 0;
    bool checked_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    Action* action_ = nullptr;
    MenuItem* parent_ = nullptr;
    std::vector<MenuItem*> items_;
};

// The menu bar of a form.
class MainMenu : public Component {
public:
    explicit MainMenu(Form* form);
    ~MainMenu() override;
    MenuItem* Items() const { return root_; }

private:
    MenuItem* root_;
    struct Impl;
    std::unique_ptr<Impl> d_;
};

class PopupMenu : public Component {
public:
    explicit PopupMenu(Component* owner);
    ~PopupMenu() override;
    MenuItem* Items() const { return root_; }
    // Shows the menu at a screen point without blocking.
    void Popup(int x, int y);
    // The control the menu was last opened on.
    Component* PopupComponent = nullptr;
    NotifyEvent OnPopup;

private:
    MenuItem* root_;
};

}  // namespace ui
