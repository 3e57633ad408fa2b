#pragma once
// TXT collector's file: TAB records between a header and a trailer line, dates
// MM-DD-YYYY, amounts in złoty with blanks, "." thousands and "zł". No progress window.
#include "ImportBase.h"

namespace vxl {

class ImportTXT : public ImportBase {
public:
    using ImportBase::ImportBase;

protected:
    void doRun(const std::string& path) override;

private:
    void parse(const std::string& record);
};

}  // namespace vxl
