#pragma once
// Report type 1: a fixed-width text table with optional ordinal numbers, column and row
// separators and a line of totals.
#include "sqr/T_SQRraps.h"

namespace sqr {

class T_MNG_SQR_TXT : public T_SQRraps {
public:
    std::string makeReport(data::DataSet* dataSet) override;
    // The text output has no group rows.
    std::string groupRows(data::DataSet&, int, GroupArray&, core::StringList&) override { return {}; }
};

} // namespace sqr
