#pragma once
// Status bar (one simple panel, or panels with widths) and progress bar.
#include "ui/Control.h"

namespace ui {

class StatusBar : public Control {
public:
    // Aligned to the bottom of its parent.
    explicit StatusBar(Component* owner, Control* parent = nullptr);
    bool SimplePanel() const { return simple_; }
    void SetSimplePanel(bool on);
    std::string SimpleText() const;
    void SetSimpleText(const std::string& text);
    int AddPanel(int width, Alignment a = Alignment::Left);
    int PanelCount() const;
    void SetPanelAlignment(int i, Alignment a);
    std::string PanelText(int i) const;
    void SetPanelText(int i, const std::string& text);

private:
    bool simple_ = true;
};

class ProgressBar : public Control {
public:
    explicit ProgressBar(Component* owner, Control* parent = nullptr);
    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);
    void StepBy(int delta);
};

}  // namespace ui
