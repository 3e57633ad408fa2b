#pragma once
// Port, emulation and code page for direct output to a printer port; the settings dialog
// fills the three groups and reads them back. Controls: TfmKonfigLPT.form.
#include "ui/Form.h"

namespace ui {
class Button;
class RadioGroup;
}  // namespace ui

namespace przelewy {

class TfmKonfigLPT : public ui::Form {
public:
    explicit TfmKonfigLPT(ui::Component* owner);

    ui::RadioGroup* rgPort;
    ui::RadioGroup* rgEmulacja;
    ui::RadioGroup* rgStrKodowa;
    ui::Button* btZapisz;
    ui::Button* btAnuluj;
};

}  // namespace przelewy
