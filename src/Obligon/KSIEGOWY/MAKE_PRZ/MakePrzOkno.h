#pragma once
// What the two slip windows (T_MakePrzFRM, T_MakePrzRozFRM) share: the payer pane and the
// list of dues, the principal, interest, costs and total fields, the hand-written flag and
// "&Drukuj", "Kalkulator", "Anuluj". Each window binds these controls of its own
// description through wiazWspolne and shows its own sums.
#include <memory>

#include "core/Currency.h"
#include "konta/TKsiegowanie.h"
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
class CheckBox;
class FormBinder;
class Panel;
}  // namespace ui

namespace ksiegowy {

class MakePrzCtrl;
class T_DaneOsobyFRA;
class T_ListaNalFRA;

class MakePrzOkno : public ui::Form {
public:
    ~MakePrzOkno() override;

    void setKsg(const konta::TKsiegowanie& ksg);
    // Fills the window (the dues, the payer, the costs and the sums).
    virtual void przygotuj() = 0;
    // Fills the window and shows it modally; OK when a slip was printed.
    int ShowModal() override;
    virtual void showSumy() = 0;

    void bbWriteClick(ui::Component*);
    void bbKalkClick(ui::Component*);
    void bbCancelClick(ui::Component*);
    void m_KosztyEDChange(ui::Component*);
    void m_ListaNalFRAm_WybCBMouseUp();
    void FormClose(ui::Component*, ui::CloseAction& action);

    T_ListaNalFRA* m_ListaNalFRA = nullptr;
    T_DaneOsobyFRA* m_DaneOsobyFRA = nullptr;
    ui::Panel* paOsoba;
    ui::Panel* paLista;
    TNumEdit* m_SumaNalED;
    TNumEdit* m_SumaOdsED;
    TNumEdit* m_RazemED;
    TNumEdit* m_KosztyED;
    ui::CheckBox* m_DrChB;
    ui::Button* bbWrite;
    ui::Button* bbKalk;
    ui::Button* bbCancel;

protected:
    MakePrzOkno(ui::Component* owner, std::unique_ptr<MakePrzCtrl> ctrl);

    // The shared controls and handlers, into the window's binder.
    void wiazWspolne(ui::FormBinder& b);
    // After the description is loaded: the payer pane and the list of dues; razem is the
    // total the slip is printed for.
    void wstawRamki(TNumEdit* razem);
    // The dues, the payer and the costs; the sums shown. The names are the error report's.
    void wypelnij(const char* zrodlo, const char* funkcja, const char* deklaracja, int linia);
    // Principal, interest and costs into the total, as the costs are typed.
    void sumujRazem();

    std::unique_ptr<MakePrzCtrl> ctrl_;
    bool pokazuje_ = false;

private:
    TNumEdit* razem_ = nullptr;
};

}  // namespace ksiegowy
