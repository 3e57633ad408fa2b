#pragma once
// "Druk Blankietu Przelewu" for an amount spread over chosen dues: the payer pane, the list
// of dues, the amount and costs, "&Rozksięguj", the sums and "&Drukuj". Opened from the
// window for a list of dues, whose order manager and order it borrows.
// Controls: T_MakePrzRozFRM.form.
#include <memory>

#include "konta/TKsiegowanie.h"
#include "ui/Form.h"

namespace ui {
class Button;
class CheckBox;
class Panel;
}  // namespace ui
class TNumEdit;
namespace przelewy {
class TPrzelew;
}

namespace ksiegowy {

class MakePrzRozCtrl;
class PrzelewyDruk;
class T_DaneOsobyFRA;
class T_ListaNalFRA;

class T_MakePrzRozFRM : public ui::Form {
public:
    explicit T_MakePrzRozFRM(ui::Component* owner = nullptr);
    ~T_MakePrzRozFRM() override;

    void setKsg(const konta::TKsiegowanie& ksg);
    void setPrzelewyMng(PrzelewyDruk* mng);
    void setPrzelew(przelewy::TPrzelew* p);
    // Fills the window (the dues, the payer, the costs) and shows it modally.
    void przygotuj();
    int ShowModal() override;
    void showSumy();
    void rozksieguj(bool ostrzegaj);
    MakePrzRozCtrl& ctrl() { return *ctrl_; }

    void bbWriteClick(ui::Component*);
    void bbKalkClick(ui::Component*);
    void bbCancelClick(ui::Component*);
    void m_KosztyEDChange(ui::Component*);
    void m_ListaNalFRAm_WybCBMouseUp();
    void m_RozKsgBBClick(ui::Component*);
    void FormActivate(ui::Component*);
    void FormClose(ui::Component*, ui::CloseAction& action);

    T_ListaNalFRA* m_ListaNalFRA = nullptr;
    T_DaneOsobyFRA* m_DaneOsobyFRA = nullptr;
    ui::Panel* paOsoba;
    ui::Panel* paLista;
    TNumEdit* m_SumaNalED;
    TNumEdit* m_SumaOdsED;
    TNumEdit* m_SumaRazemED;
    TNumEdit* m_SumaKwWplED;
    TNumEdit* m_RazemED;
    TNumEdit* m_RazemWplNE;
    TNumEdit* m_RozNalNE;
    TNumEdit* m_KosztyED;
    ui::Button* m_RozKsgBB;
    ui::CheckBox* m_DrChB;
    ui::Button* bbWrite;
    ui::Button* bbKalk;
    ui::Button* bbCancel;

private:
    std::unique_ptr<MakePrzRozCtrl> ctrl_;
    bool pokazuje_ = false;
};

}  // namespace ksiegowy
