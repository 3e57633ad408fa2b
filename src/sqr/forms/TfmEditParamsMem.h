#pragma once
// "Edycja parametrów": lines edited in a memo with a font-size control. Closing the window
// in any way but "Anuluj" counts as "Zapisz".
#include <string>
#include <vector>

#include "ui/Form.h"

namespace ui {
class Button;
class Panel;
class SpeedButton;
}  // namespace ui

namespace sqr {

class TfrmSQRParams;

class TfmEditParamsMem : public ui::Form {
public:
    explicit TfmEditParamsMem(ui::Component* owner = nullptr);
    bool execute(const std::vector<std::string>& lines, int width, int height);
    void getLines(std::vector<std::string>& lines) const;

    TfrmSQRParams* frmSQRParams1 = nullptr;
    ui::Panel* paClient = nullptr;
    ui::Button* BitBtn1 = nullptr;
    ui::Button* BitBtn2 = nullptr;
    ui::SpeedButton* sbFontPlus = nullptr;
    ui::SpeedButton* sbFontMinus = nullptr;

    void sbFontPlusClick(ui::Component*);
    void sbFontMinusClick(ui::Component*);

private:
    void BitBtn1Click(ui::Component*);
    void BitBtn2Click(ui::Component*);
    bool result_ = true;
};

}  // namespace sqr
