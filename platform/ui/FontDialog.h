#pragma once
// Font choice: a small form of the layer ("FontDialog" with cbFontName, seSize, cbBold,
// cbItalic, bbOk, bbCancel), so tests answer it like any modal form.
#include "ui/Component.h"
#include "ui/Graphics.h"

namespace ui {

class FontDialog : public Component {
public:
    explicit FontDialog(Component* owner = nullptr) : Component(owner) {}
    ui::Font Font;
    // True with Font changed when the user confirmed.
    bool Execute();
};

}  // namespace ui
