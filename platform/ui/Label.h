#pragma once
// A text label: autosize, word wrap, alignment, transparent or coloured.
#include "ui/Control.h"

namespace ui {

class Label : public Control {
public:
    explicit Label(Component* owner, Control* parent = nullptr);
    void SetCaption(const std::string& text) override;
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    void SetWordWrap(bool on);
    void SetAlignment(Alignment a);
    void SetTransparent(bool on);
    // The control the label's accelerator focuses.
    void SetFocusControl(Control* c);

private:
    void fit();
    bool autoSize_ = true;
};

// The caption of the label that names a control: the one whose FocusControl it is, else
// the nearest label left of it on its row; without a closing colon, empty when none.
std::string CaptionOfLabelFor(const Control& c);

}  // namespace ui
