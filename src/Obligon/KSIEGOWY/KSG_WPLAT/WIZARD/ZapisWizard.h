#pragma once
// The write of the payment wizard: every ticked due paid whole, one principal row per
// sub-account part, the interest split over the liabilities by the principal written,
// the costs on the liability of the last principal row; one payment number. The rows are
// committed before the number message and the receipts are shown.
#include <map>
#include <memory>

#include "Obligon/KSIEGOWY/KSG_WPLAT/KsgZapis.h"
#include "Obligon/KSIEGOWY/KSG_WPLAT/Uslugi.h"
#include "core/Currency.h"
#include "core/DateTime.h"

namespace ksiegowy {

class T_WizardWplForm;

class ZapisWizard : public KsgZapis {
public:
    explicit ZapisWizard(T_WizardWplForm& okno);
    ~ZapisWizard() override;

    // The counters of the wizard's payment.
    void ustawLiczniki();
    int write();
    Pokwitowania& pokwitowania() { return *pokw_; }
    void wyczyscKwity() { pokw_->kwity.clear(); }

private:
    bool validate();
    int ksiegujRate();
    void ksiegujOds();
    void ksiegujKoszty(int idZobow);
    void checkUp();
    void send2Printer(core::TDateTime limit);
    int print();
    void message();

    T_WizardWplForm& okno_;
    std::unique_ptr<Pokwitowania> pokw_;
    std::unique_ptr<KontrolaUpomnien> kontrola_;
    std::map<int, core::Currency> nal4Zobow_;
    core::TDateTime minDataWyk_ = 0;
    int rataOd_ = 9999999;
    int rataDo_ = 1;
};

}  // namespace ksiegowy
