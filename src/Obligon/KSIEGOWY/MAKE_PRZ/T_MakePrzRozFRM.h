#pragma once
// "Druk Blankietu Przelewu" for an amount spread over chosen dues: the payer pane, the list
// of dues, the amount and costs, "&Rozksięguj", the sums and "&Drukuj". Opened from the
// window for a list of dues, whose order manager and order it borrows.
// Controls: T_MakePrzRozFRM.form.
#include <memory>

#include "Obligon/KSIEGOWY/MAKE_PRZ/MakePrzOkno.h"

namespace ui {
class Button;
}  // namespace ui
class TNumEdit;
namespace przelewy {
class TPrzelew;
}

namespace ksiegowy {

class MakePrzRozCtrl;
class PrzelewyDruk;

class T_MakePrzRozFRM : public MakePrzOkno {
public:
    explicit T_MakePrzRozFRM(ui::Component* owner = nullptr);
    ~T_MakePrzRozFRM() override;

    void setPrzelewyMng(PrzelewyDruk* mng);
    void setPrzelew(przelewy::TPrzelew* p);
    void przygotuj() override;
    void showSumy() override;
    void rozksieguj(bool ostrzegaj);
    MakePrzRozCtrl& ctrl();

    void m_RozKsgBBClick(ui::Component*);
    void FormActivate(ui::Component*);

    TNumEdit* m_SumaRazemED;
    TNumEdit* m_SumaKwWplED;
    TNumEdit* m_RazemWplNE;
    TNumEdit* m_RozNalNE;
    ui::Button* m_RozKsgBB;
};

}  // namespace ksiegowy
