#pragma once
// The text document editor: DOK documents with find and replace, preview and printing
// through the text printer. With a target file named, printing (here or from the preview)
// also saves the text there and isSaved() says so.
#include "core/StringList.h"
#include "ui/Form.h"

#include <memory>
#include <string>

namespace ui {
class Action;
class FileDialog;
class Memo;
class MenuItem;
}  // namespace ui

namespace prn {

class FindDialog;
class PrinterSetup;
class ReplaceDialog;
struct FindOptions;

class TPrnTXT : public ui::Form {
public:
    explicit TPrnTXT(ui::Component* owner = nullptr);
    ~TPrnTXT() override;

    int editWith(PrinterSetup* settings);
    void setTargetFile(const std::string& path) { targetFile_ = path; }
    bool isSaved() const { return saved_; }
    void setFileName(const std::string& path) { fileName_ = path; }
    const std::string& fileName() const { return fileName_; }

    void loadFile(const std::string& path);
    void setLines(const core::StringList& lines);
    std::string text() const;
    core::StringList lines() const;
    void cursorToStart();
    void setModified(bool on);
    void setWordWrap(bool on);

    // Writes the text to the file (asking for a name when it is empty); false when
    // nothing was written.
    bool saveTo(const std::string& name);
    // Selects the next match after the selection; false at the end of the text.
    bool findNext(const std::string& what, const FindOptions& options);

    ui::Memo* mPrint = nullptr;
    ui::Action* alUndo = nullptr;
    ui::Action* alCut = nullptr;
    ui::Action* alCopy = nullptr;
    ui::MenuItem* mmDelete = nullptr;
    ui::MenuItem* mmWordWrap = nullptr;
    ui::FileDialog* odNote = nullptr;
    ui::FileDialog* sdNote = nullptr;
    std::unique_ptr<FindDialog> finddNote;
    std::unique_ptr<ReplaceDialog> rdNote;

private:
    void alNewExecute(ui::Component*);
    void alOpenExecute(ui::Component*);
    void alSaveExecute(ui::Component*);
    void mmSaveAsClick(ui::Component*);
    void mmPrinterSetupClick(ui::Component*);
    void alPreviewExecute(ui::Component*);
    void alPrintExecute(ui::Component*);
    void alCloseExecute(ui::Component*);
    void alUndoExecute(ui::Component*);
    void alCutExecute(ui::Component*);
    void alCopyExecute(ui::Component*);
    void alPasteExecute(ui::Component*);
    void mmDeleteClick(ui::Component*);
    void alFindExecute(ui::Component*);
    void mmFindNextClick(ui::Component*);
    void mmReplaceClick(ui::Component*);
    void mmSelectAllClick(ui::Component*);
    void mmTimeDateClick(ui::Component*);
    void mmWordWrapClick(ui::Component*);
    void mPrintChange(ui::Component*);
    void mPrintClick(ui::Component*);
    void mPrintKeyUp(ui::Component*, int& key, ui::ShiftState shift);
    void FormCloseQuery(ui::Component*, bool& canClose);
    void FormResize(ui::Component*);

    // False when the operator cancels.
    bool askToSave();
    bool saveAs();
    void finished();
    void replace(ReplaceDialog& dlg, bool all);
    void captionFromFile();
    void saveToTarget();

    std::string fileName_;
    PrinterSetup* settings_ = nullptr;
    std::string targetFile_;
    bool saved_ = false;
};

}  // namespace prn
