#pragma once
// Edit with an input mask in the class library's notation: "!99/99/9999;1;_" (mask; keep
// literals 1/0; blank character). 0 is a required digit, 9 an optional one, L/l letters,
// A/a letters or digits, C/c any character, > and < switch the letter case.
#include "ui/Edit.h"

namespace ui {

class MaskEdit : public Edit {
public:
    explicit MaskEdit(Component* owner, Control* parent = nullptr);
    const std::string& EditMask() const { return mask_; }
    void SetEditMask(const std::string& mask);
    // The text with the mask's literals (always).
    std::string EditText() const;
    // The text as the mask says: with literals when the mask keeps them, else without.
    std::string Caption() const override;
    // The mask translated to Qt's notation (for tests and the print layer).
    static std::string toQtMask(const std::string& mask, bool& keepLiterals);

private:
    std::string mask_;
    bool keepLiterals_ = true;
};

}  // namespace ui
