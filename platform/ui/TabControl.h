#pragma once
// A row of tabs over one client area: the children stay the same whichever tab is chosen
// (the form changes what they show in OnChange), unlike a page control's sheets.
#include "ui/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

class TabControl : public Control {
public:
    explicit TabControl(Component* owner, Control* parent = nullptr);
    std::vector<std::string> Tabs() const;
    void SetTabs(const std::vector<std::string>& tabs);
    int TabIndex() const;
    // Chooses a tab as a click would, OnChange included (unless it is already chosen).
    void SetTabIndex(int index);
    NotifyEvent OnChange;

private:
    bool setting_ = false;
};

}  // namespace ui
