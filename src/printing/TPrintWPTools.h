#pragma once
// The RTF document window: a document printed straight away, previewed, or edited with an
// optional list of the template's macros to insert. When the caller names a target file,
// printing from the window also writes the document there and isSaved() says so.
#include "core/StringList.h"
#include "ui/Form.h"

#include <memory>
#include <string>

namespace ptr {
class Pattern;
}
namespace ui {
class ComboBox;
class MenuItem;
class Panel;
class SpeedButton;
class SpinEdit;
class StatusBar;
}  // namespace ui

namespace prn {

class FindDialog;
class ReplaceDialog;
class RichEditor;
class Ruler;

class TPrintWPTools : public ui::Form {
public:
    explicit TPrintWPTools(ui::Component* owner = nullptr);
    ~TPrintWPTools() override;

    void clearDocument();
    // The lines (joined by CR LF) read as one RTF document; raises prn::ERtfError.
    void loadLines(const core::StringList& lines);
    void setModified(bool on);
    void loadFile(const std::string& path);
    void setFileName(const std::string& path);
    // The whole document on the printer, without a dialog; raises core::EInOutError.
    void printDocument();
    // The print preview of the document under the window's caption.
    void runPreview();
    void setTools(const ptr::Pattern* macros) { macros_ = macros; }
    void setTargetFile(const std::string& path) { targetFile_ = path; }
    bool isSaved() const { return saved_; }
    // The second tool bar: the macro list shown (28 pixels high) or hidden (8 pixels).
    void arrangeTools(bool withMacros);
    // The tool bar's print icon also writes the target file (the reduced edition binds it;
    // in the full edition only the menu's print does).
    static void setPrintIconSaves(bool on);

    RichEditor* m_MainED = nullptr;
    ui::Panel* WPToolBar2 = nullptr;
    ui::ComboBox* cbTools = nullptr;
    ui::SpinEdit* wpZoom = nullptr;
    Ruler* WPRuler1 = nullptr;
    Ruler* WPVertRuler1 = nullptr;
    ui::ComboBox* cbFontName = nullptr;
    ui::ComboBox* cbFontSize = nullptr;
    ui::ComboBox* cbColor = nullptr;
    ui::ComboBox* cbBkColor = nullptr;
    ui::ComboBox* cbStyle = nullptr;
    ui::ComboBox* cbParColor = nullptr;
    ui::SpeedButton *tbBold = nullptr, *tbItalic = nullptr, *tbUnderline = nullptr;
    ui::SpeedButton *tbLeft = nullptr, *tbCenter = nullptr, *tbRight = nullptr, *tbJustify = nullptr;
    ui::SpeedButton *tbBullets = nullptr, *tbNumbers = nullptr, *tbProtect = nullptr, *tbKeep = nullptr;
    ui::MenuItem* tmiLinijka = nullptr;
    ui::StatusBar* StatusBar = nullptr;

private:
    void FormActivate(ui::Component*);
    void FormCloseQuery(ui::Component*, bool& canClose);
    void FileNewClick(ui::Component*);
    void FileOpenClick(ui::Component*);
    void FileSaveClick(ui::Component*);
    void FileSaveAsClick(ui::Component*);
    void tmiPrintClick(ui::Component*);
    void tbPrintClick(ui::Component*);
    void tmiUstStrClick(ui::Component*);
    void tmiUstDruClick(ui::Component*);
    void FileExitClick(ui::Component*);
    void EditUndoClick(ui::Component*);
    void EditCutClick(ui::Component*);
    void EditCopyClick(ui::Component*);
    void EditPasteClick(ui::Component*);
    void EditFontClick(ui::Component*);
    void EditPictureClick(ui::Component*);
    void tmiPktClick(ui::Component*);
    void tmiObrClick(ui::Component*);
    void NewPageClick(ui::Component*);
    void tmiNormalClick(ui::Component*);
    void tmiUklStrClick(ui::Component*);
    void tmiKonsClick(ui::Component*);
    void tmiPrintPrewClick(ui::Component*);
    void tmiLinijkaClick(ui::Component*);
    void cbToolsChange(ui::Component*);
    void tbBoldClick(ui::Component*);
    void tbItalicClick(ui::Component*);
    void tbUnderlineClick(ui::Component*);
    void tbLeftClick(ui::Component*);
    void tbCenterClick(ui::Component*);
    void tbRightClick(ui::Component*);
    void tbJustifyClick(ui::Component*);
    void tbFindClick(ui::Component*);
    void tbReplaceClick(ui::Component*);
    void tbZoomInClick(ui::Component*);
    void tbZoomOutClick(ui::Component*);
    void cbFontNameChange(ui::Component*);
    void cbFontNameExit(ui::Component*);
    void cbFontSizeChange(ui::Component*);
    void cbFontSizeExit(ui::Component*);
    void cbFontKeyDown(ui::Component* sender, int& key, ui::ShiftState);
    void cbColorChange(ui::Component*);
    void cbBkColorChange(ui::Component*);
    void cbStyleChange(ui::Component*);
    void cbParColorChange(ui::Component*);
    void tbNormalClick(ui::Component*);
    void tbBulletsClick(ui::Component*);
    void tbNumbersClick(ui::Component*);
    void tbLevelClick(ui::Component* sender);
    void tbProtectClick(ui::Component*);
    void tbKeepClick(ui::Component*);
    void tbTableNewClick(ui::Component*);
    void tbTableClick(ui::Component* sender);
    void tbLinesClick(ui::Component* sender);

    // The tool bar shows the formatting at the cursor.
    void showFormatting();
    // The document's styles in the style list.
    void listStyles();
    void applyFontName();
    void applyFontSize();
    void setZoom(int percent);
    void searchFinished();

    // The print dialog, then the pages chosen on the printer.
    void printWithDialog();
    void saveToTarget();
    bool saveAs();
    bool canClose();
    void captionFromFile();

    const ptr::Pattern* macros_ = nullptr;
    std::string targetFile_;
    bool saved_ = false;
    int copies_ = 1;
    std::unique_ptr<FindDialog> find_;
    std::unique_ptr<ReplaceDialog> replace_;
};

}  // namespace prn
