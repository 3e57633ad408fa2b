#pragma once
// WYC statement: one record a line, fields separated by "|"; the record's date gives the
// balance dates of its line.
#include "ImportBase.h"

namespace vxl {

class ImportWYC : public ImportBase {
public:
    using ImportBase::ImportBase;

protected:
    void doRun(const std::string& path) override { runLines(path); }
    bool readRecord(const std::string& record) override;

private:
    core::TDateTime recordDate_ = 0;
};

}  // namespace vxl
