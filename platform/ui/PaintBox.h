#pragma once
// A control that paints itself: OnPaint gets a canvas over the control's area.
#include "ui/Control.h"

#include <functional>

namespace ui {

class Canvas;

class PaintBox : public Control {
public:
    explicit PaintBox(Component* owner, Control* parent = nullptr);
    std::function<void(Component* sender, Canvas& canvas)> OnPaint;
};

}  // namespace ui
