#pragma once
// The printed inflow summary: per fee kind (a silver heading) one line per payment channel
// with the sum of fees, the sum of refunds and their difference, the kind's totals and the
// totals of the whole summary. A channel whose fees and refunds cancel out prints no line.
#include "T_ReportForm.h"

class TREP_ZestWplywow : public T_ReportForm {
public:
    TREP_ZestWplywow();

    // Name of a payment channel letter; empty for a letter outside the register's list.
    static std::string channelName(const std::string& dokument);

protected:
    void beforeRun() override;

private:
    struct Sums {
        core::Currency razem, zwroty;
    };
    Sums group_, total_;
};
