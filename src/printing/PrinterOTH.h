#pragma once
// The target of PDF, of any other extension and of unknown format codes: it only opens
// existing files with their associated program.
#include "printing/PrinterBase.h"

namespace prn {

class PrinterOTH : public PrinterBase {
public:
    std::string errorTitle() const override { return "Błąd nieznanego formatu:"; }
    std::string newFileName() const override { return uniqueName(); }
    bool previewFile(const std::string& path) override;
    // Copies under the target name (a generated one for a folder) with the source's
    // extension, then opens the copy.
    std::string previewFileCopy(const std::string& source, const std::string& target) override;
};

}  // namespace prn
