#pragma once
// "Edycja parametrów": name=value lines in the value grid. Closing the window in any way
// but "Anuluj" counts as "Zapisz".
#include <string>
#include <vector>

#include "ui/Form.h"

namespace ui {
class Button;
class Panel;
}  // namespace ui

namespace sqr {

class TfrmSQRParamsCG;

class TfmEditParamsGrid : public ui::Form {
public:
    explicit TfmEditParamsGrid(ui::Component* owner = nullptr);
    bool execute(const std::vector<std::string>& lines, int width, int height);
    void getValues(std::vector<std::string>& lines);

    TfrmSQRParamsCG* frmSQRParams1 = nullptr;
    ui::Panel* paClient = nullptr;
    ui::Button* BitBtn1 = nullptr;
    ui::Button* BitBtn2 = nullptr;

private:
    void BitBtn1Click(ui::Component*);
    void BitBtn2Click(ui::Component*);
    bool result_ = true;
};

}  // namespace sqr
