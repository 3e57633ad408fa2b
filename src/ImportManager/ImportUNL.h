#pragma once
// UNL statement: TAB records whose second field is the own account with "PL", dates
// DD.MM.YYYY, amounts in złoty with a decimal point.
#include "ImportBase.h"

namespace vxl {

class ImportUNL : public ImportBase {
public:
    using ImportBase::ImportBase;

protected:
    void doRun(const std::string& path) override { runLines(path); }
    std::string rewrite(const std::string& line) override { return unescapeBackslashes(line); }
    bool readRecord(const std::string& record) override;
};

}  // namespace vxl
