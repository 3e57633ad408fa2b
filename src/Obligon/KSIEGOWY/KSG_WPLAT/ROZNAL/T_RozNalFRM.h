#pragma once
// "Rozksięgowanie kwoty wpłaty na raty należności": method 1. The payment's amount, less
// the costs, is split over the chosen dues of the list (each with its interest, the last
// one split); the parts to book may be corrected, an overpayment goes to the liability
// chosen. "&Księguj" hands it to RozNalCommit. Controls: T_RozNalFRM.form.
#include <functional>
#include <memory>

#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/OknoZFormy.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZNAL/RozNalBaza.h"
#include "data/DataSource.h"
#include "konta/TKsiegowanie.h"
#include "ui/Form.h"

class TNumEdit;
namespace ui {
class DBLookupComboBox;
}  // namespace ui

namespace ksiegowy {

class RozNalCommit;

// The payment forms' dictionary opened once, the combo's list refreshed then; false when it
// was open already.
bool otworzFormyWplat(ui::DBLookupComboBox& cb);

class T_RozNalFRM : public RozNalBaza {
public:
    explicit T_RozNalFRM(ui::Component* owner = nullptr);
    ~T_RozNalFRM() override;

    // 0 without showing when the account has no open dues; else the modal result.
    int ShowModal() override;

    RozNalCommit& commit() { return *commit_; }

    TNumEdit* m_RozNalNE;
    TNumEdit* m_SumaOdsED;
    TNumEdit* m_SumaRazemED;
    TNumEdit* m_SumaKwWplED;
    TNumEdit* m_RazemED;
    TNumEdit* m_RazemWplNE;
    TNumEdit* m_NaNalNE;
    TNumEdit* m_NaOdsNE;
    TNumEdit* m_NaKosNE;

private:
    void rozksieguj(bool ostrzezenie);
    void refreshKwoty() override;
    bool bezKwoty() const override;
    void refreshPaTop();
    void wlaczKsieguj();

    void m_RozKsgBBClick(ui::Component* sender);
    void bbWriteClick(ui::Component* sender);
    void m_DataWykWplEDChange(ui::Component* sender);
    void m_KosztyEDChange(ui::Component* sender);
    void m_RozNalNEChange(ui::Component* sender);
    void m_NaNalNEChange(ui::Component* sender);
    void m_ListaNalFRAm_OdsPercCBCloseUp();

    std::unique_ptr<RozNalCommit> commit_;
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
