#pragma once
// "Rozksięgowanie kwoty wpłaty na raty należności": method 1. The payment's amount, less
// the costs, is split over the chosen dues of the list (each with its interest, the last
// one split); the parts to book may be corrected, an overpayment goes to the liability
// chosen. "&Księguj" hands it to RozNalCommit. Controls: T_RozNalFRM.form.
#include <functional>
#include <memory>

#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/OknoZFormy.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "data/DataSource.h"
#include "konta/TKsiegowanie.h"
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class Button;
class DateTimePicker;
class DBLookupComboBox;
class Edit;
class Panel;
}  // namespace ui

namespace ksiegowy {

class RozNalCommit;
class RozNalCtrl;
class T_ListaNalFRA;

// The payment forms' dictionary opened once, the combo's list refreshed then; false when it
// was open already.
bool otworzFormyWplat(ui::DBLookupComboBox& cb);

class T_RozNalFRM : public ui::Form {
public:
    // The hand-over of the payment to another method's window by its letter.
    using Selektor = std::function<void(const konta::TKsiegowanie&, char)>;

    explicit T_RozNalFRM(ui::Component* owner = nullptr);
    ~T_RozNalFRM() override;

    void setKsg(const konta::TKsiegowanie& ksg);
    // The dues of that instalment chosen (9999: all); remembered until the list is filled.
    void setRata(int rata);
    // 0 without showing when the account has no open dues; else the modal result.
    int ShowModal() override;

    RozNalCtrl& ctrl() { return *ctrl_; }
    RozNalCommit& commit() { return *commit_; }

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
    TNumEdit* m_RozNalNE;
    TNumEdit* m_KosztyED;
    ui::Edit* m_NotesTE;
    ui::Button* m_RozKsgBB;
    ui::Panel* paLista;
    TNumEdit* m_SumaNalED;
    TNumEdit* m_SumaOdsED;
    TNumEdit* m_SumaRazemED;
    TNumEdit* m_SumaKwWplED;
    TNumEdit* m_RazemED;
    TNumEdit* m_RazemWplNE;
    TNumEdit* m_NaNalNE;
    TNumEdit* m_NaOdsNE;
    TNumEdit* m_NaKosNE;
    TNumEdit* m_NaNadplNE;
    ui::DBLookupComboBox* m_KKCB;
    ui::Button* bbWrite;
    ui::Button* bbCancel;
    ui::Button* bbKalk;
    ui::Button* m_RozKsgW;

private:
    void rozksieguj(bool ostrzezenie);
    void refreshKwoty();
    void refreshPaTop();
    void selectRata(int rata);
    void wlaczKsieguj();
    void przelicz();

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void m_RozKsgBBClick(ui::Component* sender);
    void bbWriteClick(ui::Component* sender);
    void bbCancelClick(ui::Component* sender);
    void bbKalkClick(ui::Component* sender);
    void m_RozKsgWClick(ui::Component* sender);
    void cbFormaCloseUp(ui::Component* sender);
    void cbFormaKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void m_DataKsgWplEDChange(ui::Component* sender);
    void m_DataWykWplEDChange(ui::Component* sender);
    void m_KosztyEDChange(ui::Component* sender);
    void m_RozNalNEChange(ui::Component* sender);
    void m_NaNalNEChange(ui::Component* sender);
    void m_ListaNalFRAm_WybCBMouseUp();
    void m_ListaNalFRAm_ChBoxClick();
    void m_ListaNalFRAm_OdsPercCBCloseUp();

    std::unique_ptr<RozNalCtrl> ctrl_;
    std::unique_ptr<RozNalCommit> commit_;
    int rataWyb_ = -1;
};

// The method-1 window as the selector opens it.
using OknoRozNal = OknoZFormy<T_RozNalFRM>;

// Puts the method-1 window among the selector's windows (letters 'R' and the others).
void instalujRozNal();

// "Spłata listy" of both distribution windows: the wizard through the window's selector, or
// through one of its own when the posting window opened the window without one.
void otworzWizard(const std::function<void(const konta::TKsiegowanie&, char)>& selektor,
                  const konta::TKsiegowanie& ksg);

}  // namespace ksiegowy
