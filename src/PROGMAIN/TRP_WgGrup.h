#pragma once
// "ZESTAWIENIE WG RODZAJU OPŁATY": per run of rows of one fee kind the number of fees,
// their sum and the kind's name; the report's count and total at the end. The rows must
// come ordered by kind: each run of equal ID_OPLATY makes one line.
#include "T_ReportForm.h"

class TRP_WgGrup : public T_ReportForm {
public:
    TRP_WgGrup();

protected:
    void beforeRun() override;

private:
    int count_ = 0, totalCount_ = 0;
    core::Currency sum_, total_;
};
