#pragma once
// "ZESTAWIENIE ROZLICZEŃ VELMORA": one line per settlement (date, amount, description)
// and the sum of the amounts under "RAZEM".
#include "T_ReportForm.h"

class TRP_WykazRozliczen : public T_ReportForm {
public:
    TRP_WykazRozliczen();

protected:
    void beforeRun() override;

private:
    core::Currency total_;
};
