#pragma once
// The about box: the system's name and version, the maker and the operator logged in.
#include "ui/Form.h"

namespace ui {
class Button;
class Image;
class Label;
class Panel;
}  // namespace ui

namespace mng {

class TfmOProgramie : public ui::Form {
public:
    explicit TfmOProgramie(ui::Component* owner = nullptr);

    // Fills the lines from the running program (called when the box is shown).
    void FormShow(ui::Component* sender);

    ui::Panel* paLogo;
    ui::Image* imgLogo;
    ui::Label* lbNazwaSystemu;
    ui::Label* lbProducent;
    ui::Label* lbOperator;
    ui::Label* lbPelnaNazwa;
    ui::Label* lbAdres;
    ui::Label* lbKontakt;
    ui::Button* btClose;
};

}  // namespace mng
