#pragma once
// Font choice: a small form of the layer (FontForm, form "FontDialog" with cbFontName,
// seSize, cbBold, cbItalic, bbOk, bbCancel), so tests answer it like any modal form.
#include "ui/Component.h"
#include "ui/Form.h"
#include "ui/Graphics.h"

namespace ui {

class CheckBox;
class ComboBox;
class SpinEdit;

class FontForm : public Form {
public:
    explicit FontForm(Component* owner = nullptr);
    ComboBox* cbFontName = nullptr;
    SpinEdit* seSize = nullptr;
    CheckBox* cbBold = nullptr;
    CheckBox* cbItalic = nullptr;
};

class FontDialog : public Component {
public:
    explicit FontDialog(Component* owner = nullptr) : Component(owner) {}
    ui::Font Font;
    // True with Font changed when the user confirmed.
    bool Execute();
};

}  // namespace ui
