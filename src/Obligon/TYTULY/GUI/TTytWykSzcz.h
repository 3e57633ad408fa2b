#pragma once
// " Tytuł Wykonawczy", the detailed title dialog: basic data, the debtor, the arrears and
// the co-debtors on four pages, and the interest calculator. It works on a copy of the
// title and hands the result back on request; it never touches the database. "Drukuj"
// does nothing until the maker attaches its print action to it. Controls: TTytWykSzcz.form.
#include "Obligon/TYTULY/Tytul.h"
#include "ui/Form.h"
#include "utils/kyutils/TMyIni.h"

class TDANEIDEN;
class TDANEIDENWSP;
class TDANEPDS;
class TWYKZALTYT;
namespace ui {
class Button;
class PageControl;
class Panel;
class TabSheet;
}  // namespace ui

class TTytWykSzcz : public ui::Form {
public:
    explicit TTytWykSzcz(ui::Component* owner = nullptr);

    // Shows the dialog for the title on its first page; the modal result (1 "Zapisz",
    // 2 "Anuluj" confirmed, 2 also for the window's close box).
    int execute(const Tytul& tytul);
    // The title as the four panes show it, with the status "D". Also writes [URZĄD].
    void writeTytul(Tytul& tytul);
    // The panes read the title, in the order basic data, debtor, arrears, co-debtors.
    void readFrames(const Tytul& tytul);
    // The panes write into the working title in the same order.
    void writeFrames();
    // False, after the warning, when the signature must be typed and is empty.
    bool validate();

    void m_WriteBBClick(ui::Component*);
    void m_CancelBBClick(ui::Component*);
    void m_PrintBBClick(ui::Component*);
    void m_KalkOdsBBClick(ui::Component*);
    void m_DaneWlascFRcbWspolnicyExit(ui::Component*);

    ui::Panel* m_BottomPA = nullptr;
    ui::Button* m_PrintBB = nullptr;
    ui::Button* m_KalkOdsBB = nullptr;
    ui::Button* m_CancelBB = nullptr;
    ui::Button* m_WriteBB = nullptr;
    ui::PageControl* m_MainPC = nullptr;
    ui::TabSheet* m_DanePdsTS = nullptr;
    ui::TabSheet* m_DaneWlascTS = nullptr;
    ui::TabSheet* m_ZalTS = nullptr;
    ui::TabSheet* m_WspTS = nullptr;
    TDANEPDS* m_DanePdstFR = nullptr;
    TDANEIDEN* m_DaneWlascFR = nullptr;
    TWYKZALTYT* m_ZalFR = nullptr;
    TDANEIDENWSP* m_WsplFR = nullptr;

private:
    Tytul tytul_;
    kyutils::TMyIni ini_;
};
