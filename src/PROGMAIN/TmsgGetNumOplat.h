#pragma once
// Asks how many times the fee is registered; the count stays 1 unless "Gotowe" is pressed.
#include "ui/Form.h"

namespace ui {
class Button;
class SpinEdit;
}  // namespace ui

class TmsgGetNumOplat : public ui::Form {
public:
    explicit TmsgGetNumOplat(ui::Component* owner = nullptr);

    int count = 1;

    ui::SpinEdit* edNumOplat;
    ui::Button* BitBtn1;

private:
    void FormActivate(ui::Component* sender);
    void BitBtn1Click(ui::Component* sender);
};
