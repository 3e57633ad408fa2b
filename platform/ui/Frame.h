#pragma once
// A reusable pane created at run time, placed into a panel, scroll box, group box or form
// with an alignment or at a position; it can be detached and placed elsewhere.
// Frames derive from it in C++ and add their controls in the constructor.
#include "ui/Control.h"

namespace ui {

class Frame : public Control {
public:
    explicit Frame(Component* owner = nullptr, Control* parent = nullptr);
    // Places the frame into `parent` with an alignment (None keeps Left/Top).
    void PlaceInto(Control* parent, Align align = Align::Client);
    // Sets the modal result of the form the frame sits on.
    void SetModalResult(int result);
};

}  // namespace ui
