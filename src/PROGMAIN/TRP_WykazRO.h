#pragma once
// "ROZSZERZONY WYKAZ VELMORA" (landscape): four lines per fee with the calculation base,
// rate, amount due, amount and interest, and a final footer with the totals, the refunds
// (positive) and the sum of each payment channel.
#include "RegisterChannels.h"
#include "T_ReportForm.h"

class TRP_WykazRO : public T_ReportForm {
public:
    TRP_WykazRO();



protected:
    void beforeRun() override;

private:
    RegisterChannelSums sums_;
};
