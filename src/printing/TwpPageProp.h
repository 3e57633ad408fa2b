#pragma once
// The page dialog of the RTF document window: paper size, orientation and margins in
// millimetres; OK only when the margins leave room for the text.
#include "print/RichEditor.h"
#include "ui/Form.h"

namespace ui {
class ComboBox;
class RadioGroup;
class SpinEdit;
}  // namespace ui

namespace prn {

class TwpPageProp : public ui::Form {
public:
    explicit TwpPageProp(ui::Component* owner = nullptr);

    void setPage(const RichEditor::PageSetup& page);
    RichEditor::PageSetup page() const;

    ui::ComboBox* cbPaper = nullptr;
    ui::SpinEdit *edWidth = nullptr, *edHeight = nullptr;
    ui::RadioGroup* rgOrientation = nullptr;
    ui::SpinEdit *edLeft = nullptr, *edRight = nullptr, *edTop = nullptr, *edBottom = nullptr;

    void cbPaperChange(ui::Component*);
    void edSizeChange(ui::Component*);
    void bbOKClick(ui::Component*);

private:
    bool settingPaper_ = false;
};

}  // namespace prn
