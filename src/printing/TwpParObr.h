#pragma once
// The borders and shading dialog of the RTF document window.
#include "ui/Form.h"
#include "ui/Types.h"

#include <optional>

namespace ui {
class CheckBox;
class RadioGroup;
}  // namespace ui

namespace prn {

class TwpParObr : public ui::Form {
public:
    explicit TwpParObr(ui::Component* owner = nullptr);

    // Sides as the editor counts them (top 1, bottom 2, left 4, right 8); shading none or
    // one of the list's colours (another colour shows as the first shade).
    void setFrame(int sides, std::optional<ui::Color> shading);
    int sides() const;
    std::optional<ui::Color> shading() const;

    ui::CheckBox *chTop = nullptr, *chBottom = nullptr, *chLeft = nullptr, *chRight = nullptr;
    ui::RadioGroup* rgShading = nullptr;

    void bbAllClick(ui::Component*);
    void bbNoneClick(ui::Component*);
};

}  // namespace prn
