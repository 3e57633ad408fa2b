#pragma once
// Date picker with an optional check box in front; dates are core::TDateTime values.
#include "ui/Control.h"

#include "core/DateTime.h"

namespace ui {

class DateTimePicker : public Control {
public:
    explicit DateTimePicker(Component* owner, Control* parent = nullptr);
    core::TDateTime Date() const;
    // Sets the date without firing OnChange (as code does).
    void SetDate(core::TDateTime d);
    bool ShowCheckbox() const;
    void SetShowCheckbox(bool on);
    bool Checked() const;
    void SetChecked(bool on);
    // Fired when the user changes the date or the tick.
    NotifyEvent OnChange;
    NotifyEvent OnCloseUp;

private:
    bool updating_ = false;
};

}  // namespace ui
