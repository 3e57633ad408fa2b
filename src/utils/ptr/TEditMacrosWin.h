#pragma once
// The macro editor of two-pass templates: one frame per macro value, given back in the order
// added after "Zapisz".
#include <string>
#include <vector>

#include "ui/Form.h"

namespace ui {
class Button;
class Panel;
class ScrollBox;
} // namespace ui

namespace ptr {

class TfrmMacroEdit;

class TEditMacrosWin : public ui::Form {
public:
    explicit TEditMacrosWin(ui::Component* owner = nullptr);

    // A new frame "frmMacroEdit<index>" at the top of the list's next 50-pixel row.
    void addValue(const std::string& value, const std::string& description);
    // Shown modally; true when closed with "Zapisz".
    bool confirmed();
    // The edited values in the order added, one per call.
    std::string nextValue();

    const std::vector<TfrmMacroEdit*>& frames() const { return frames_; }

    ui::Panel* paBottom = nullptr;
    ui::Button* bbWrite = nullptr;
    ui::Button* bbCancel = nullptr;
    ui::Panel* paMain = nullptr;
    ui::ScrollBox* sbMacros = nullptr;

private:
    void bbWriteClick(ui::Component* sender);
    void bbCancelClick(ui::Component* sender);
    // The frames take the scroll box's width; the rows scroll.
    void sbMacrosResize(ui::Component* sender);

    std::vector<TfrmMacroEdit*> frames_; // owned by the window as components
    int count_ = 0;
    int readPos_ = 0;
};

} // namespace ptr
