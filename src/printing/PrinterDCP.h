#pragma once
// The target of DCP documents: lines are written to a temporary "_vktemp_*.doc" and, like
// files, opened with the program associated with them. Nothing is printed or edited here.
#include "printing/PrinterBase.h"

namespace prn {

class PrinterDCP : public PrinterBase {
public:
    std::string errorTitle() const override { return "Błąd formatu DCP:"; }
    std::string newFileName() const override { return uniqueName() + ".DCP"; }
    bool previewFile(const std::string& path) override;
    bool previewLines(const core::StringList& lines) override;
    bool editBuffer(const ptr::Pattern* macros) override;
    void appendToBuffer(const std::string& text) override;

protected:
    int offers() const override { return offPreview | offBuffer; }
};

// A new empty temporary document of the DOC and DCP targets ("_vktemp_XXXXXX.doc", made with
// O_EXCL) in the user's own work folder (core::userWorkFolder); previews older than a day
// there are removed. Raises core::EInOutError.
std::string tempDocumentPath();

}  // namespace prn
