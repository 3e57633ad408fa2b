#pragma once
// "Druk Blankietu Przelewu" for chosen dues of an account: the payer pane, the list of dues,
// principal, interest, costs and their total; "&Drukuj" prints the slip through the order
// editor and records it; "&Rozksięgowanie" goes on to the slip for a distributed amount.
// Controls: T_MakePrzFRM.form.
#include <memory>

#include "konta/TKsiegowanie.h"
#include "ui/Form.h"

namespace ui {
class Button;
class CheckBox;
class Panel;
}  // namespace ui
class TNumEdit;

namespace ksiegowy {

class MakePrzCtrl;
class T_DaneOsobyFRA;
class T_ListaNalFRA;

class T_MakePrzFRM : public ui::Form {
public:
    explicit T_MakePrzFRM(ui::Component* owner = nullptr);
    ~T_MakePrzFRM() override;

    void setKsg(const konta::TKsiegowanie& ksg);
    // Fills the window and shows it modally; OK when a slip was printed.
    // Fills the window: the dues, the payer, the costs and the sums.
    void przygotuj();
    int ShowModal() override;
    void showSumy();
    MakePrzCtrl& ctrl() { return *ctrl_; }

    void bbWriteClick(ui::Component*);
    void bbKalkClick(ui::Component*);
    void bbCancelClick(ui::Component*);
    void m_KosztyEDChange(ui::Component*);
    void setRazem(ui::Component*);
    void m_ListaNalFRAm_WybCBMouseUp();
    void m_ListaNalFRAm_OdsPercCBCloseUp();
    void m_RozKsgWClick(ui::Component*);
    void FormClose(ui::Component*, ui::CloseAction& action);

    T_ListaNalFRA* m_ListaNalFRA = nullptr;
    T_DaneOsobyFRA* m_DaneOsobyFRA = nullptr;
    ui::Panel* paOsoba;
    ui::Panel* paLista;
    TNumEdit* m_SumaNalED;
    TNumEdit* m_SumaOdsED;
    TNumEdit* m_KosztyED;
    TNumEdit* m_RazemED;
    ui::CheckBox* m_DrChB;
    ui::Button* bbWrite;
    ui::Button* bbKalk;
    ui::Button* m_RozKsgW;
    ui::Button* bbCancel;

private:
    std::unique_ptr<MakePrzCtrl> ctrl_;
    bool pokazuje_ = false;
};

}  // namespace ksiegowy
