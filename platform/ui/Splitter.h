#pragma once
// Bevel lines and boxes, and the splitter that resizes aligned controls.
#include "ui/Control.h"

namespace ui {

// A sunken or raised line or box, for grouping on forms.
class Bevel : public Control {
public:
    enum class Shape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine };
    explicit Bevel(Component* owner, Control* parent = nullptr);
    void SetShape(Shape s);
};

// Drag bar between aligned controls: it resizes the control aligned just before it.
class Splitter : public Control {
public:
    explicit Splitter(Component* owner, Control* parent = nullptr);
    int MinSize = 30;
    NotifyEvent OnMoved;
    // Moves the splitter by delta pixels, as a drag would.
    void MoveBy(int delta);
};

}  // namespace ui
