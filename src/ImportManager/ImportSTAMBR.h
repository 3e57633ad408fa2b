#pragma once
// MT940 with UTF-8 letters (reduced edition): two more characters before the ":61" dates,
// and the information as text lines each opened by a two-digit code.
#include "ImportSTA.h"

namespace vxl {

class ImportSTAMBR : public ImportSTA {
public:
    using ImportSTA::ImportSTA;

    // The two-byte UTF-8 Polish letters replaced by their Windows-1250 bytes.
    static std::string fromUtf8(const std::string& text);

protected:
    void onEntry() override;
    void onInfo() override {}
    void closeLine() override;
    bool isTagLine() const override;
    void collectText() override;
    void beginRun() override;

private:
    std::string booking_, title_, bank_, name_, account_;
};

}  // namespace vxl
