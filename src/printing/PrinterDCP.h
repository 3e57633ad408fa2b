#pragma once
// The target of DCP documents: lines are written to the temporary "_vktemp.doc" and, like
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

// The temporary document of the DOC and DCP targets, its folder created when missing.
std::string tempDocumentPath();

}  // namespace prn
