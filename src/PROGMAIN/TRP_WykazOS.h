#pragma once
// "WYKAZ VELMORA": three lines per fee (number, amounts and payer; kind and address;
// date, channel mark and description) and a final footer with the total, the sum of each
// payment channel and the refunds, shown positive. Refunds count in no channel.
#include "RegisterChannels.h"
#include "T_ReportForm.h"

class TRP_WykazOS : public T_ReportForm {
public:
    TRP_WykazOS();

    // Only the final footer; the sums still count every row.
    void setSummaryOnly(bool on) { summaryOnly_ = on; }
    bool summaryOnly() const { return summaryOnly_; }


protected:
    void beforeRun() override;

private:
    bool summaryOnly_ = false;
    RegisterChannelSums sums_;
};
