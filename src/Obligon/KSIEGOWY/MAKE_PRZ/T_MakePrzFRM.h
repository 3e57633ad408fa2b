#pragma once
// "Druk Blankietu Przelewu" for chosen dues of an account: the payer pane, the list of dues,
// principal, interest, costs and their total; "&Drukuj" prints the slip through the order
// editor and records it; "&Rozksięgowanie" goes on to the slip for a distributed amount.
// Controls: T_MakePrzFRM.form.
#include <memory>

#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzOkno.h"

namespace ui {
class Button;
}  // namespace ui

namespace ksiegowy {

class MakePrzCtrl;

class T_MakePrzFRM : public MakePrzOkno {
public:
    explicit T_MakePrzFRM(ui::Component* owner = nullptr);
    ~T_MakePrzFRM() override;

    void przygotuj() override;
    void showSumy() override;
    MakePrzCtrl& ctrl() { return *ctrl_; }

    void setRazem(ui::Component*);
    void m_ListaNalFRAm_OdsPercCBCloseUp();
    void m_RozKsgWClick(ui::Component*);

    ui::Button* m_RozKsgW;
};

}  // namespace ksiegowy
