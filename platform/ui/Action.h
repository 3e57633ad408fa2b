#pragma once
// Actions shared by menu items, buttons and tool buttons: caption, hint, shortcut,
// category, visible and enabled are kept in one place.
#include "ui/Component.h"
#include "ui/Types.h"

#include <string>
#include <vector>

namespace ui {

class Action;

// Something that shows an action (a button, a menu item).
class ActionClient {
public:
    virtual ~ActionClient() = default;
    virtual void actionChanged() = 0;
    virtual void actionDestroyed() = 0;
};

class Action : public Component {
public:
    explicit Action(Component* owner);
    ~Action() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& s);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& s);
    ShortCut GetShortCut() const { return shortCut_; }
    void SetShortCut(ShortCut sc);
    std::string Category;
    int ImageIndex = -1;
    int HelpContext = 0;
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);

    NotifyEvent OnExecute;
    NotifyEvent OnUpdate;
    // Runs OnExecute when the action is enabled; false when it did not run.
    bool Execute();
    void Update();

    // Executes the first visible, enabled action (or menu item) with the shortcut among the
    // components owned, directly or deeper, by `root`.
    static bool dispatchShortcut(Component& root, ShortCut sc);

    void addClient(ActionClient* c);
    void removeClient(ActionClient* c);

private:
    void changed();
    std::string caption_;
    std::string hint_;
    ShortCut shortCut_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    std::vector<ActionClient*> clients_;
};

// Owner of a form's actions.
class ActionList : public Component {
public:
    explicit ActionList(Component* owner) : Component(owner) {}
    std::vector<Action*> Actions() const;
};

// A shortcut from a text such as "F5", "Alt+X", "Ctrl+F2"; 0 when not understood.
ShortCut TextToShortCut(const std::string& text);

}  // namespace ui
