#pragma once
// The target of DOC documents (RTF text): handed to the word processor, which prints them
// and closes, or stays open with them for preview and editing. Lines go through the
// temporary "_vktemp.doc", removed again after printing.
#include "printing/PrinterBase.h"

namespace prn {

class PrinterDOC : public PrinterBase {
public:
    std::string errorTitle() const override { return "Błąd formatu DOC:"; }
    std::string newFileName() const override { return uniqueName() + ".DOC"; }
    bool newDocument(const ptr::Pattern* macros) override;
    bool printFile(const std::string& path) override;
    bool printLines(const core::StringList& lines) override;
    // Takes the page breaks out of the ends of the buffer's own entries, so that all print
    // as one continuous document.
    bool printBuffer() override;
    bool previewFile(const std::string& path) override;
    bool previewLines(const core::StringList& lines) override;
    bool editFile(const std::string& path, const ptr::Pattern* macros) override;
    bool editLines(const core::StringList& lines, const ptr::Pattern* macros) override;
    void appendToBuffer(const std::string& text) override;

protected:
    int offers() const override { return offPrint | offPreview | offEdit | offBuffer; }

private:
    enum class Then { Print, Preview, Edit };
    bool run(const std::string& path, Then then);
    bool runLines(const core::StringList& lines, Then then);
};

}  // namespace prn
