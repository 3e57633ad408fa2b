#pragma once
// The print target of DOK documents (format 3): plain text with printer tags, printed on
// the dot-matrix printer, previewed in "Podgląd wydruku" and edited in the text editor,
// with the settings of globalPrinterSetup().
#include "printing/PrinterBase.h"

#include <memory>

namespace prn {

class TPrevTXT;
class TPrnTXT;

class PrinterTXT : public PrinterBase {
public:
    PrinterTXT();
    ~PrinterTXT() override;

    std::string errorTitle() const override { return "Błąd formatu DOK:"; }
    std::string newFileName() const override { return uniqueName() + ".DOK"; }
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
    bool openPreviewWindow();
    bool openEditor();
    void finishEditing();
    // The editor filled from a file (path) or from lines, then shown for the target.
    std::string editSaved(const std::string* path, const core::StringList* lines, const std::string& target);

    std::unique_ptr<TPrevTXT> preview_;
    std::unique_ptr<TPrnTXT> editor_;
};

}  // namespace prn
