#pragma once
// Check box and radio button.
#include "ui/Control.h"

namespace ui {

enum class CheckState { Unchecked, Checked, Grayed };

class CheckBox : public Control {
public:
    explicit CheckBox(Component* owner, Control* parent = nullptr);
    void SetCaption(const std::string& text) override;
    bool Checked() const;
    // Fires OnClick when the state changes, as a click would.
    void SetChecked(bool on);
    CheckState State() const;
    void SetState(CheckState s);
    bool AllowGrayed = false;
    // Toggles the box.
    void Click() override;

protected:
    virtual void stateChanged();
};

class RadioButton : public Control {
public:
    explicit RadioButton(Component* owner, Control* parent = nullptr);
    void SetCaption(const std::string& text) override;
    bool Checked() const;
    void SetChecked(bool on);
    void Click() override;
};

}  // namespace ui
