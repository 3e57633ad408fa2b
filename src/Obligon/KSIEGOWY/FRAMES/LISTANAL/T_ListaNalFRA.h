#pragma once
// The list of dues of one account as a pane of the settlement windows: the table filled by
// ListaNalCtrl for a payment, a tick per due, the all-or-none box and the interest-rate
// table. The embedding window may replace the handlers of the tick, the box and the rate
// combo. Controls: T_ListaNalFRA.form.
#include <functional>
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "konta/TKsiegowanie.h"
#include "ui/Frame.h"

namespace ui {
class CheckBox;
class DBGrid;
class Control;
class DBLookupComboBox;
class Form;
class Label;
class Panel;
}  // namespace ui
namespace kalk {
class KalkKK;
}

namespace ksiegowy {

class ListaNalCtrl;

class T_ListaNalFRA : public ui::Frame {
public:
    explicit T_ListaNalFRA(ui::Component* owner);
    ~T_ListaNalFRA() override;

    // Rebuilds the table for the payment; the table's after-post handler runs once after
    // the fill, not for the rows the fill posts.
    void fillDataSet(const konta::TKsiegowanie& ksg);
    // The dues of the last fill.
    kalk::KalkKK& getKalkKK();
    // Ticks the dues of that instalment number (9999: all); on a closed table remembered
    // for the next fill.
    void selectRata(int rata);
    // Before the first fill: the lowest rate table of the account's liabilities (at least 1).
    void initOdsPerc();
    int getOdsPerc();
    // The frame's own copy of the payment of the last fill.
    const konta::TKsiegowanie& getKsg() const { return ksg_; }

    // A column's title, or the column hidden.
    void setTytul(const std::string& pole, const std::string& tytul);
    void ukryjKolumne(const std::string& pole);
    // The column of one field shows another field under a new title.
    void zmienPole(const std::string& pole, const std::string& nowePole, const std::string& tytul);
    // Hides the interest, its total and the rate table.
    void ukryjOdsetki();
    void setWierszy(int wierszy);

    // Return in a window over the list: on the list the next due, past the last one the
    // focus to `poLiscie`; from `notatki` (when given) to the list; elsewhere the next control.
    void enterWOknie(ui::Form& okno, ui::Control* notatki, ui::Control* poLiscie);
    // The current due's choice turned over and posted.
    void przelaczWybor();
    // The table closed as its window closes, without its after-post handler.
    void zamknijTabele();

    // The handlers the embedding window may replace (a tick of a due, the all-or-none box,
    // the rate table chosen); by default the frame's own.
    std::function<void()> OnWybCB;
    std::function<void()> OnChBox;
    std::function<void()> OnOdsPerc;

    void m_WybCBMouseUp();
    void m_ChBoxClick();
    void m_OdsPercCBCloseUp();

    data::ClientDataSet m_WplCD;
    data::DataSource m_WplDS;
    data::DataSource dsOdsPerc;
    ui::Panel* paTop;
    ui::CheckBox* m_ChBox;
    ui::Label* lbOdsPerc;
    ui::DBLookupComboBox* m_OdsPercCB;
    ui::DBGrid* m_WplGR;

private:
    std::unique_ptr<ListaNalCtrl> ctrl_;
    konta::TKsiegowanie ksg_;
    int rataWyb_ = -1;
    bool ustawianie_ = false;
};

}  // namespace ksiegowy
