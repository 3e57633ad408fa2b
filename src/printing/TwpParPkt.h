#pragma once
// The bullets and numbering dialog of the RTF document window.
#include "ui/Form.h"

namespace ui {
class RadioGroup;
}

namespace prn {

class TwpParPkt : public ui::Form {
public:
    explicit TwpParPkt(ui::Component* owner = nullptr);
    // 0 none, 1 bullets, 2 numbers, 3 letters.
    int style() const;

    ui::RadioGroup* rgStyle = nullptr;
};

}  // namespace prn
