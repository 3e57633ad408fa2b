#pragma once
// "Rozksięgowanie kwoty wpłaty na raty należności": method 2. The operator states the
// costs and interest of the payment; "&Rozksięguj" spreads the rest over the principal of
// the chosen dues, and what is left is an overpayment on the liability chosen. "&Księguj"
// hands it to RozNal2Commit. Controls: T_RozNal2FRM.form.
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

class RozNal2Commit;
class RozNalCtrl;
class T_ListaNalFRA;

class T_RozNal2FRM : public ui::Form {
public:
    using Selektor = std::function<void(const konta::TKsiegowanie&, char)>;

    explicit T_RozNal2FRM(ui::Component* owner = nullptr);
    ~T_RozNal2FRM() override;

    void setKsg(const konta::TKsiegowanie& ksg);
    // The dues of that instalment chosen (9999: all); remembered until the list is filled.
    void setRata(int rata);
    // 0 without showing when the account has no open dues; else the modal result.
    int ShowModal() override;

    RozNalCtrl& ctrl() { return *ctrl_; }
    RozNal2Commit& commit() { return *commit_; }

    // Set by the selector that opened the window (see T_RozNalFRM).
    Selektor selektor;

    data::DataSource dsFormy;
    data::DataSource dsKK;
    T_ListaNalFRA* m_ListaNalFRA = nullptr;
    ui::DateTimePicker* m_DataKsgWplED;
    ui::DateTimePicker* m_DataWykWplED;
    ui::DBLookupComboBox* cbForma;
    ui::Edit* m_FormaWplED;
    TNumEdit* m_WplKwotaNE;
    TNumEdit* m_KosztyED;
    TNumEdit* m_OdsetkiED;
    ui::Edit* m_NotesTE;
    ui::Button* m_RozKsgBB;
    ui::Button* m_PrzelBB;
    ui::Panel* paLista;
    TNumEdit* m_SumaNalED;
    TNumEdit* m_SumaNaNalED;
    ui::DBLookupComboBox* m_KKCB;
    TNumEdit* m_NaNadplNE;
    TNumEdit* m_KosztyNE;
    TNumEdit* m_OdsetkiNE;
    TNumEdit* m_RazemNE;
    ui::Button* bbWrite;
    ui::Button* bbCancel;
    ui::Button* bbKalk;
    ui::Button* m_RozKsgW;

private:
    void prepare();
    void prepareKK();
    void refreshPaTop();
    void refreshKoszty();
    void refreshLista();
    void rozksieguj();
    void refreshKwoty();
    void rozksiegujNaNal();
    void selectRata(int rata);

    void FormShow(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void bbWriteClick(ui::Component* sender);
    void bbCancelClick(ui::Component* sender);
    void bbKalkClick(ui::Component* sender);
    void m_RozKsgBBClick(ui::Component* sender);
    void m_PrzelBBClick(ui::Component* sender);
    void m_RozKsgWClick(ui::Component* sender);
    void sumujKwoty(ui::Component* sender);
    void cbFormaCloseUp(ui::Component* sender);
    void cbFormaKeyDown(ui::Component* sender, int& key, ui::ShiftState shift);
    void m_DataKsgWplEDChange(ui::Component* sender);
    void m_ListaNalFRAm_WybCBMouseUp();
    void m_ListaNalFRAm_ChBoxClick();

    std::unique_ptr<RozNalCtrl> ctrl_;
    std::unique_ptr<RozNal2Commit> commit_;
    int rataWyb_ = -1;
};

// The method-2 window as the selector opens it.
using OknoRozNal2 = OknoZFormy<T_RozNal2FRM>;

// Puts the method-2 window among the selector's windows (letter 'K').
void instalujRozNal2();

}  // namespace ksiegowy
