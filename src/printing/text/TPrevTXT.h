#pragma once
// "Podgląd wydruku": a text document in a fixed-pitch font, printed through the text
// printer with the caller's settings; with a target file named, printing also saves the
// text there and isSaved() says so.
#include "core/StringList.h"
#include "ui/Form.h"

#include <string>

namespace ui {
class Memo;
class SpeedButton;
}  // namespace ui

namespace prn {

class PrinterSetup;

class TPrevTXT : public ui::Form {
public:
    explicit TPrevTXT(ui::Component* owner = nullptr);

    // Prints at once, without showing the window.
    void printWith(PrinterSetup* settings);
    int previewWith(PrinterSetup* settings);
    void setTargetFile(const std::string& path) { targetFile_ = path; }
    bool isSaved() const { return saved_; }

    // The document: a DOK file (Windows-1250 bytes) or lines of text.
    void loadFile(const std::string& path);
    void setLines(const core::StringList& lines);
    void setText(const std::string& text);
    std::string text() const;
    core::StringList lines() const;
    void cursorToStart();
    // Word wrap, and the scroll bars that go with it.
    void setWordWrap(bool on);
    bool wordWrap() const { return wrap_; }

    ui::Memo* mPreview = nullptr;
    ui::SpeedButton* tbPrint = nullptr;

private:
    void tbCloseClick(ui::Component*);
    void tbPrintClick(ui::Component*);
    void tbPrnSetupClick(ui::Component*);
    void FormResize(ui::Component*);
    void takeSettings(PrinterSetup* settings);

    PrinterSetup* settings_ = nullptr;
    std::string targetFile_;
    bool saved_ = false;
    bool wrap_ = true;
};

}  // namespace prn
