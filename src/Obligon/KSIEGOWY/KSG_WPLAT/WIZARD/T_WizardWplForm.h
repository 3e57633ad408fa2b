#pragma once
// "Księgowanie listy należności": the payment wizard. Whole dues of one account are ticked
// and paid in full, with the interest shown beside them and the account's reminder costs;
// the write books them under one payment number. Controls: T_WizardWplForm.form.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Obligon/KSIEGOWY/KSG_WPLAT/ROZKSG/RozKsgW.h"
#include "baseforms/T_FEDITONE.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "konta/TKsiegowanie.h"

class TNumEdit;
namespace ui {
class CheckBox;
class DBGrid;
class Edit;
}  // namespace ui
namespace kalk {
class KalkKK;
class KalkOdsetekKsg;
}  // namespace kalk
namespace kyutils {
class TMyIni;
}

namespace ksiegowy {

class ZapisWizard;

class T_WizardWplForm : public T_FEDITONE {
public:
    // The selector's hand-over of the payment to another window by its method letter.
    using Selektor = std::function<void(const konta::TKsiegowanie&, char)>;

    explicit T_WizardWplForm(ui::Component* owner = nullptr);
    ~T_WizardWplForm() override;

    // The payment; selects the counters of its system and year. Call before showing.
    void setKsg(const konta::TKsiegowanie& ksg);
    const konta::TKsiegowanie& getKsg() const { return ksg_; }
    // The "Forma" field: the payment form's name.
    void setForma(const std::string& nazwa);
    // Dues of that instalment ticked (9999: all); applied now when the list is filled.
    void setRata(int rata);
    // Fills the list and shows the window; 0 without showing when opened by the selector
    // for an account without open dues.
    int ShowModal() override;
    // The write of "&Księguj": 0 when there is nothing to write (the window stays open).
    int write();

    // Set by the selector that opens the wizard.
    Selektor selektor;
    bool odSelektora = false;

    data::ClientDataSet m_WplCD;
    data::DataSource m_WplDS;
    ui::Edit* m_DataKsgWplED;
    ui::Edit* m_DataWykWplED;
    ui::Edit* m_FormaWplED;
    ui::CheckBox* m_AllCheckCB;
    ui::DBGrid* m_WplGR;
    TNumEdit* m_SumaNalED;
    TNumEdit* m_SumaOdsED;
    TNumEdit* m_KosztyED;
    TNumEdit* m_RazemED;
    ui::Button* bbKalk;
    ui::Button* m_RozKsgW;

    kalk::KalkKK& kalkKK() { return *kalkKK_; }

protected:
    void bbWriteClick(ui::Component* sender) override;

private:
    friend class ZapisWizard;

    void wypelnij();
    void zaznaczRate(int rata);
    void m_WplCDAfterPost(data::DataSet& ds);
    void m_KosztyEDChange(ui::Component* sender);
    void m_AllCheckCBClick(ui::Component* sender);
    void bbKalkClick(ui::Component* sender);
    void m_RozKsgWClick(ui::Component* sender);
    void FormKeyPress(ui::Component* sender, char32_t& key);
    void FormActivate(ui::Component* sender);
    void FormClose(ui::Component* sender, ui::CloseAction& action);

    konta::TKsiegowanie ksg_;
    std::unique_ptr<kyutils::TMyIni> ini_;
    std::unique_ptr<kalk::KalkKK> kalkKK_;
    std::unique_ptr<kalk::KalkOdsetekKsg> kalkOds_;
    std::unique_ptr<ZapisWizard> zapis_;
    int rataWyb_ = -1;
    core::Currency winien_;
    bool zaznaczanie_ = false;
};

// The wizard as the selector opens it.
class OknoWizard : public OknoMetody {
public:
    OknoWizard();
    ~OknoWizard() override;
    void setKsg(const konta::TKsiegowanie& ksg) override { okno_->setKsg(ksg); }
    void setRata(int rata) override { okno_->setRata(rata); }
    void setRozKsgW(RozKsgW* selektor) override;
    void setFormaWpl(const std::string& nazwa) override { okno_->setForma(nazwa); }
    void setZSelektora(bool z) override { okno_->odSelektora = z; }
    int execute() override { return okno_->ShowModal(); }
    T_WizardWplForm& okno() { return *okno_; }

private:
    std::unique_ptr<T_WizardWplForm> okno_;
};

// Puts the wizard among the selector's windows (letter 'S').
void instalujWizard();

}  // namespace ksiegowy
