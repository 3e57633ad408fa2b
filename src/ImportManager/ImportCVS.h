#pragma once
// CSV payment file: comma records of type "02", amounts in grosze, dates YYYYMMDD.
#include "ImportBase.h"

namespace vxl {

class ImportCVS : public ImportBase {
public:
    using ImportBase::ImportBase;

protected:
    void doRun(const std::string& path) override { runLines(path); }
    std::string rewrite(const std::string& line) override { return unescapeBackslashes(line); }
    bool readRecord(const std::string& record) override;
};

}  // namespace vxl
