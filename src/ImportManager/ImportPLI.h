#pragma once
// PLI payment files: comma records of type "110" or "111", amounts in grosze. ImportPLI0
// reads the layout with one date for booking and value.
#include "ImportBase.h"

namespace vxl {

class ImportPLI : public ImportBase {
public:
    using ImportBase::ImportBase;

protected:
    void doRun(const std::string& path) override { runLines(path); }
    std::string rewrite(const std::string& line) override { return unescapeBackslashes(line); }
    bool readRecord(const std::string& record) override;
    virtual void parseRecord();

    void readAmount();
    void readAccounts();
    void readName();
    void readTitle();
};

class ImportPLI0 : public ImportPLI {
public:
    using ImportPLI::ImportPLI;

protected:
    void parseRecord() override;
};

}  // namespace vxl
