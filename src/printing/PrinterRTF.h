#pragma once
// The target of RTF documents (fee confirmations, refund requests, templates being
// designed): each operation opens the RTF document window, prints from it without showing
// it, previews it, or shows it for editing, and closes it again.
#include "printing/PrinterBase.h"

#include <memory>

namespace prn {

class TPrintWPTools;

class PrinterRTF : public PrinterBase {
public:
    PrinterRTF();
    ~PrinterRTF() override;

    std::string errorTitle() const override { return "Błąd formatu RTF:"; }
    std::string newFileName() const override { return uniqueName() + ".RTF"; }
    bool newDocument(const ptr::Pattern* macros) override;
    bool printFile(const std::string& path) override;
    bool printLines(const core::StringList& lines) override;
    bool previewFile(const std::string& path) override;
    bool previewLines(const core::StringList& lines) override;
    bool editFile(const std::string& path, const ptr::Pattern* macros) override;
    bool editLines(const core::StringList& lines, const ptr::Pattern* macros) override;
    std::string editFileSaved(const std::string& source, const std::string& target,
                              const ptr::Pattern* macros) override;
    std::string editLinesSaved(const core::StringList& lines, const std::string& target,
                               const ptr::Pattern* macros) override;
    std::string editBufferSaved(const std::string& target, const ptr::Pattern* macros) override;
    void appendToBuffer(const std::string& text) override;

protected:
    int offers() const override { return offPrint | offPreview | offEdit | offBuffer; }

private:
    bool openWindow();
    bool openLines(const core::StringList* lines);
    bool openFile(const std::string& path);
    bool printAndClose();
    bool previewAndClose();
    bool editAndClose(const ptr::Pattern* macros);
    void prepareEdit(const ptr::Pattern* macros);
    std::string editSaved(const std::string& target, const ptr::Pattern* macros);
    void closeWindow();

    std::unique_ptr<TPrintWPTools> window_;
};

}  // namespace prn
