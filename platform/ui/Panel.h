#pragma once
// Containers: panel with bevels and a centred caption, group box, frame, scroll box.
#include "ui/Control.h"

namespace ui {

enum class BevelCut { None, Lowered, Raised, Space };

class Panel : public Control {
public:
    explicit Panel(Component* owner, Control* parent = nullptr);
    void SetCaption(const std::string& text) override;
    void SetBevelOuter(BevelCut b);
    void SetBevelInner(BevelCut b);
    void SetBorderSingle(bool single);
    void SetCaptionAlignment(Alignment a);
    // Enables or disables the panel and everything inside it at once.
    void SetEnabled(bool v) override;

private:
    BevelCut outer_ = BevelCut::Raised;
    BevelCut inner_ = BevelCut::None;
    bool single_ = false;
    void applyFrame();
};

class GroupBox : public Control {
public:
    explicit GroupBox(Component* owner, Control* parent = nullptr);
    void SetCaption(const std::string& text) override;
    // A check box in the caption; OnClick fires when it is clicked.
    void SetCheckable(bool on);
    bool Checked() const;
    void SetChecked(bool on);
};

class ScrollBox : public Control {
public:
    explicit ScrollBox(Component* owner, Control* parent = nullptr);
    // Size of the scrolled area; children are placed inside it.
    void SetContentSize(int width, int height);
    // Width of the visible area (without frame and vertical scroll bar).
    int ViewportWidth() const;
    void SetHorzScrollBarVisible(bool on);
    int VertScrollPosition() const;
    void SetVertScrollPosition(int pos);
};

}  // namespace ui
