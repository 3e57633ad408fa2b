#pragma once
// "Księgowanie raty z odsetkami (STARA METODA!!!!)": the payment with interest of the older
// settlement method over a range of instalments of one sub-account. The dues come from the
// range, the split from the dues calculator, and the procedure OB_KSGZOB gets the
// sub-account and the range; the rest is the payment with interest's window.
// Controls: T_FKsgOdsR.form.
#include "obgui/KSIEG/KSGODS/T_FKsgOds.h"

namespace obgui {

class T_FKsgOdsR : public T_FKsgOds {
public:
    explicit T_FKsgOdsR(ui::Component* owner = nullptr);
    ~T_FKsgOdsR() override;

    // The instalment into both bounds of the range.
    void setRata(int rata);
    void setDataOd(core::TDateTime data) override { dataOd_ = data; }

    int execute(data::DataSet& zrodlo) override;
    int execute(const konta::TKsiegowanie& ksg) override;

    ui::Label* lbRataOd;
    ui::Label* lbRataDo;
    TNumEdit* edRataOd;
    TNumEdit* edRataDo;

protected:
    void recalc() override;
    void enable(bool wlacz) override;
    void prepareSP() override;
    void setCustomSPParams() override;
    core::TDateTime getDataKwitu() override;
    void Rozksieguj() override;
    void FormShow(ui::Component* sender) override;
    void FormClose(ui::Component* sender, ui::CloseAction& action) override;

private:
    bool jednaRata() const;
    void updateLabels();
    void buforujRaty(ui::Component* sender);
    void RatyChange(ui::Component* sender);

    int rata_ = 0;
    bool biezace_ = true;
    int idZobowKK_ = 0;
    int idKontaK_ = 0;
    int rataOdBuf_ = 0;
    int rataDoBuf_ = 0;
};

// Puts the window among the settlement selector's windows (the older method over
// instalments).
void instalujKsgOdsR();

}  // namespace obgui
