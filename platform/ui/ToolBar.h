#pragma once
// A tool bar: speed buttons (often bound to actions) laid out left to right, with
// separators.
#include "ui/Panel.h"

namespace ui {

class Action;
class SpeedButton;

class ToolBar : public Panel {
public:
    // Aligned to the top of its parent.
    explicit ToolBar(Component* owner, Control* parent = nullptr);
    SpeedButton* AddButton(const std::string& name, Action* action = nullptr);
    void AddSeparator();
    // A control made elsewhere (by a form description) placed among the items, before
    // `before` (nullptr: at the end).
    void Insert(Control* item, Control* before = nullptr);
    // Places the buttons again (after showing or hiding some).
    void Arrange();
    int ButtonWidth = 28;

private:
    std::vector<Control*> items_;
};

}  // namespace ui
