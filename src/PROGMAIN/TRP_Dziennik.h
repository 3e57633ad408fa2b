#pragma once
// The day book "DZIENNIK OBROTÓW VELMORA": fees in date order with the running balance
// from the settlement year's opening balance, day and month footers (opening balance,
// sums, closing balance) and the totals of payments, refunds and interest.
#include "T_ReportForm.h"

class TRP_Dziennik : public T_ReportForm {
public:
    TRP_Dziennik();

    // Detail lines left out; the sums still count every row.
    void setSummaryOnly(bool on) { summaryOnly_ = on; }
    bool summaryOnly() const { return summaryOnly_; }


protected:
    void beforeRun() override;

private:
    struct Sums {
        core::Currency kwota, odsetki;
    };
    bool summaryOnly_ = false;
    core::Currency balance_;
    Sums day_, month_, total_;
    core::Currency wplaty_, zwroty_;
};
