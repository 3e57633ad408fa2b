#pragma once
// One value of the macro editor: the caption of the value and the text to edit.
#include <string>

#include "ui/Frame.h"

namespace ui {
class Label;
class Memo;
class Panel;
} // namespace ui

namespace ptr {

class TfrmMacroEdit : public ui::Frame {
public:
    explicit TfrmMacroEdit(ui::Component* owner);

    // The memo shows every LF of the value as a line break.
    void setValue(const std::string& value, const std::string& description);
    // Blanks and control characters trimmed at both ends; line breaks as LF.
    std::string getValue() const;

    ui::Panel* paMacro = nullptr;
    ui::Label* lTitle = nullptr;
    ui::Memo* mValue = nullptr;
};

} // namespace ptr
