#pragma once
// The three-button frame of the message dialog: yes, no, cancel, or abort, retry, ignore.
#include "manager/formatki/TMessageButtonsStd.h"

namespace mng {

class TMessageButtonsYesNoCancel : public TMessageButtonsStd {
public:
    explicit TMessageButtonsYesNoCancel(ui::Component* owner);
    void setup(ui::Control* parent, int style) override;
    // Button bits 2: "Przerwij", "Ponów", "Ignoruj"; otherwise "Tak", "Nie", "Anuluj".
    void setButtons(int style);
    // 0x100 focuses the second button, 0x200 the third, anything else the first.
    void setDefaultFocus(int style);

    ui::Button* btYes;
    ui::Button* btNo;
    ui::Button* btCancel;
};

}  // namespace mng
