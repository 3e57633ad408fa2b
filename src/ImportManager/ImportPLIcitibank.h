#pragma once
// Citibank's ".PLI" file: comma records of type "02", amounts in złoty with a point,
// dates DD.MM.YY, title and name in four parts each.
#include "ImportBase.h"

namespace vxl {

class ImportPLIcitibank : public ImportBase {
public:
    using ImportBase::ImportBase;

protected:
    void doRun(const std::string& path) override { runLines(path); }
    std::string rewrite(const std::string& line) override { return unescapeBackslashes(line); }
    bool readRecord(const std::string& record) override;

private:
    void parseRecord();
    core::TDateTime date(const std::string& text) const;
};

}  // namespace vxl
