#pragma once
// Integer edit with up/down arrows and a range (SpinEdit, UpDown bound to an edit).
#include "ui/Control.h"

namespace ui {

class SpinEdit : public Control {
public:
    explicit SpinEdit(Component* owner, Control* parent = nullptr);
    int Value() const;
    void SetValue(int v);
    void SetRange(int min, int max);
    int MinValue() const;
    int MaxValue() const;
    NotifyEvent OnChange;
};

}  // namespace ui
