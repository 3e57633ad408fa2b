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
    bool printBuffer() override;
    std::string printFileCopy(const std::string& source, const std::string& target) override;
    std::string printLinesSaved(const core::StringList& lines, const std::string& target) override;
    std::string printBufferSaved(const std::string& target) override;
    bool previewFile(const std::string& path) override;
    bool previewLines(const core::StringList& lines) override;
    bool previewBuffer() override;
    std::string previewFileCopy(const std::string& source, const std::string& target) override;
    std::string previewLinesSaved(const core::StringList& lines, const std::string& target) override;
    std::string previewBufferSaved(const std::string& target) override;
    bool editFile(const std::string& path, const ptr::Pattern* macros) override;
    bool editLines(const core::StringList& lines, const ptr::Pattern* macros) override;
    bool editBuffer(const ptr::Pattern* macros) override;
    std::string editFileSaved(const std::string& source, const std::string& target,
                              const ptr::Pattern* macros) override;
    std::string editLinesSaved(const core::StringList& lines, const std::string& target,
                               const ptr::Pattern* macros) override;
    std::string editBufferSaved(const std::string& target, const ptr::Pattern* macros) override;
    std::string bufferText() override;
    void appendToBuffer(const std::string& text) override;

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
