#pragma once
// A rich-text editor over an RTF document: the document is shown and edited as formatted
// paragraphs (fonts, sizes, bold, italic, underline, colours, alignment, indents, tabs,
// tables, page breaks, pictures) and written back as RTF. A document loaded and not changed
// is given back as it was read, so printing and previewing it loses nothing. Kind
// "RichEditor" of form descriptions.
#include "print/PageList.h"
#include "print/RtfDocument.h"
#include "ui/Control.h"

#include <memory>
#include <optional>
#include <string>

namespace prn {

class RichEditor : public ui::Control {
public:
    explicit RichEditor(ui::Component* owner, ui::Control* parent = nullptr);
    ~RichEditor() override;
    // Makes the kind known to form descriptions (once per program is enough).
    static void RegisterKind();

    void Clear();
    void LoadRtf(const RtfDocument& doc);
    // The document: as loaded while unchanged, else written from the editor's content.
    RtfDocument Document() const;
    std::string Rtf() const { return Document().write(); }
    std::string PlainText() const;
    PageList Render(const std::string& title = {}) const;

    bool Modified() const;
    void SetModified(bool on);
    // The file the document belongs to; "0" when none (a new document).
    std::string LastFileName = "0";

    int Zoom() const { return zoom_; }
    void SetZoom(int percent);

    void Undo();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void InsertText(const std::string& text);
    void InsertPageBreak();
    // False when the file is no picture.
    bool InsertPicture(const std::string& path);
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void SetParagraphAlignment(ui::Alignment a, bool justify = false);
    void SetFocus();
    // Lines broken at the page's text width (page layout) or at the window's.
    void SetPageLayout(bool page);

    // The document's page: paper (as for portrait) and margins in twips.
    struct PageSetup {
        int paperWidth = 11906, paperHeight = 16838;
        int left = 1800, right = 1800, top = 1440, bottom = 1440;
        bool landscape = false;
    };
    PageSetup Page() const;
    // The document changes with it (printing and the preview follow).
    void SetPage(const PageSetup& page);
    // The paragraphs of the selection (or the cursor's) as a list: 0 none, 1 bullets "•",
    // 2 numbers "1.", 3 letters "a)", each mark followed by a tab at the hanging indent.
    // A mark set before is replaced.
    void SetListStyle(int style);
    // Border sides (rtfmodel::ParFmt::Side: top 1, bottom 2, left 4, right 8) and shading of
    // the paragraphs of the selection; the cursor's paragraph's as they stand.
    void SetParagraphFrame(int sides, std::optional<ui::Color> shading);
    int ParagraphBorders() const;
    std::optional<ui::Color> ParagraphShading() const;

    ui::NotifyEvent OnChange;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    int zoom_ = 100;
};

}  // namespace prn
