#pragma once
// What the two distribution windows (T_RozNalFRM, T_RozNal2FRM) share: the payment's dates
// and form, the liability an overpayment goes to, the list of dues and its keys, the
// calculator and the hand-over to the wizard. Each window binds these controls of its own
// description through wiazWspolne and keeps its split and its write.
#include <functional>
#include <memory>
#include <string>

#include "core/Currency.h"
#include "data/DataSource.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
class DateTimePicker;
class DBLookupComboBox;
class Edit;
class FormBinder;
class Panel;
}  // namespace ui

namespace ksiegowy {

class RozNalCtrl;
class T_ListaNalFRA;

class RozNalBaza : public ui::Form {
public:
    // The hand-over of the payment to another method's window by its letter.
    using Selektor = std::function<void(const konta::TKsiegowanie&, char)>;

    ~RozNalBaza() override;

    void setKsg(const konta::TKsiegowanie& ksg);
    // The dues of that instalment chosen (9999: all); remembered until the list is filled.
    void setRata(int rata);

    RozNalCtrl& ctrl() { return *ctrl_; }

    // Set by the selector that opened the window; without it "Spłata listy" opens the
    // wizard through a selector of its own.
    Selektor selektor;

    data::DataSource dsFormy;
    data::DataSource dsKK;
    T_ListaNalFRA* m_ListaNalFRA = nullptr;
    ui::DateTimePicker* m_DataKsgWplED;
    ui::DateTimePicker* m_DataWykWplED;
    ui::DBLookupComboBox* cbForma;
    ui::Edit* m_FormaWplED;
    TNumEdit* m_KosztyED;
    ui::Edit* m_NotesTE;
    ui::Button* m_RozKsgBB;
    ui::Panel* paLista;
    TNumEdit* m_SumaNalED;
    TNumEdit* m_NaNadplNE;
    ui::DBLookupComboBox* m_KKCB;
    ui::Button* bbWrite;
    ui::Button* bbCancel;
    ui::Button* bbKalk;
    ui::Button* m_RozKsgW;

protected:
    // zrodlo and klasa name the window in the error reports.
    RozNalBaza(ui::Component* owner, const char* zrodlo, const char* klasa);

    // The shared controls, data sources and handlers, into the window's binder.
    void wiazWspolne(ui::FormBinder& b);
    // After the description is loaded: the list of dues in paLista; kwota is the payment's
    // amount field (the calculator's amount, the first focus while it is zero).
    void wstawListe(TNumEdit* kwota);
    // The liabilities of the account into m_KKCB, the first chosen; enabled when there is
    // a choice.
    void wypelnijKK();
    // The dates and the form of the payment from the posting.
    void pokazNaglowek();
    // The posting as written: the overpayment and its liability, or no amount.
    konta::TKsiegowanie naglowekZaliczki(core::Currency nadplata) const;
    void selectRata(int rata);
    void przelicz();
    virtual void refreshKwoty() = 0;
    // Whether the window opens on the amount.
    virtual bool bezKwoty() const = 0;

    template <class F>
    auto chron(const char* metoda, const char* deklaracja, int linia, F&& cialo)
    {
        const std::string funkcja = std::string(klasa_) + "::" + metoda;
        return mng::guardAsDefault(zrodlo_, funkcja.c_str(), deklaracja, linia, std::forward<F>(cialo));
    }

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void bbCancelClick(ui::Component* sender);
    void bbKalkClick(ui::Component* sender);
    void m_RozKsgWClick(ui::Component* sender);
    void cbFormaCloseUp(ui::Component* sender);
    void cbFormaKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void m_DataKsgWplEDChange(ui::Component* sender);
    void m_ListaNalFRAm_WybCBMouseUp();
    void m_ListaNalFRAm_ChBoxClick();

    std::unique_ptr<RozNalCtrl> ctrl_;
    int rataWyb_ = -1;

private:
    const char* zrodlo_;
    const char* klasa_;
    TNumEdit* kwota_ = nullptr;
};

}  // namespace ksiegowy
