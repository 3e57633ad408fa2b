#pragma once
// A rich-text editor over an RTF document: the document is shown and edited as formatted
// paragraphs (fonts, sizes, bold, italic, underline, strike, super- and subscript, colours,
// alignment, indents, tabs, styles, tables, page breaks, pictures, page number fields) with
// its headers and footers in frames of their own, and written back as the document read
// with the edits made in place: what was not edited, and whatever the editor does not know,
// stays byte for byte. Kind "RichEditor" of form descriptions.
#include "print/FindDialog.h"
#include "print/PageList.h"
#include "print/RtfDocument.h"
#include "print/RtfModel.h"
#include "ui/Control.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace prn {

class RichEditor : public ui::Control {
public:
    explicit RichEditor(ui::Component* owner, ui::Control* parent = nullptr);
    ~RichEditor() override;
    // Makes the kind known to form descriptions (once per program is enough).
    static void RegisterKind();

    void Clear();
    // The cursor then stands at the body's start, and OnSelectionChange says so.
    void LoadRtf(const RtfDocument& doc);
    // The document's bytes: as read while unchanged, else the bytes read with the edits.
    std::string Rtf() const;
    RtfDocument Document() const;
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
    // Bold, italic, underline, strike and super- or subscript off.
    void SetNormal();
    bool Bold() const;
    bool Italic() const;
    bool Underline() const;
    void SetParagraphAlignment(ui::Alignment a, bool justify = false);
    // The cursor's paragraph's: 'l', 'c', 'r' or 'j'.
    char ParagraphAlignment() const;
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
    // The list mark the cursor's paragraph starts with (as SetListStyle numbers them).
    int ListStyle() const;
    // The paragraphs of the selection one level further in (1) or out (-1): their left
    // indent by 360 twips, a list's mark with it.
    void ChangeLevel(int delta);
    // Border sides (rtfmodel::ParFmt::Side: top 1, bottom 2, left 4, right 8) and shading of
    // the paragraphs of the selection; the cursor's paragraph's as they stand.
    void SetParagraphFrame(int sides, std::optional<ui::Color> shading);
    int ParagraphBorders() const;
    std::optional<ui::Color> ParagraphShading() const;
    void SetParagraphShading(std::optional<ui::Color> shading);

    // The document's paragraph styles (number, name), the cursor's paragraph's style, and a
    // style given to the paragraphs of the selection with its formatting.
    std::vector<std::pair<int, std::string>> Styles() const;
    int ParagraphStyle() const;
    void ApplyStyle(int number);

    // A protected paragraph's text cannot be changed; protection is set and taken away for
    // the paragraphs of the selection.
    bool ParagraphProtected() const;
    void SetParagraphProtected(bool on);
    // The lines of the paragraphs of the selection printed on one page.
    bool KeepTogether() const;
    void SetKeepTogether(bool on);

    // Character formatting at the cursor; set, it applies to the selection and to what is
    // typed next.
    std::string FontName() const;
    void SetFontName(const std::string& name);
    // Points in half points (10.5); a size between is rounded to the nearest half.
    double FontSize() const;
    void SetFontSize(double points);
    ui::Color TextColor() const;
    void SetTextColor(ui::Color c);
    // The text's background; none when empty.
    std::optional<ui::Color> TextBackground() const;
    void SetTextBackground(std::optional<ui::Color> c);

    // Finds the text after the selection (before it with Options.Down false) and selects
    // it; false when there is no more.
    bool Find(const std::string& what, const FindOptions& o);
    // The selection, when it is the text sought, becomes `with` (keeping its formatting) and
    // the next one is found; `all` replaces every one in the document. Returns how many were
    // replaced.
    int Replace(const std::string& what, const std::string& with, const FindOptions& o, bool all);

    // Tables. A new table fills the text's width in equal columns with a line round every
    // cell. The operations act on the selected cells, or the cursor's cell.
    void InsertTable(int rows, int columns);
    bool InTable() const;
    // The cursor's cell as [row, column] and the table's size; all -1 outside a table.
    struct TableCell {
        int row = -1, column = -1, rows = -1, columns = -1;
    };
    TableCell CurrentCell() const;
    void SelectRow();
    void SelectColumn();
    void InsertRow();      // below the cursor's row
    void InsertColumn();   // right of the cursor's column, halving its width
    void DeleteRow();
    void DeleteColumn();
    // Cells side by side in a row become one; split gives a combined cell its columns back.
    void CombineCells();
    void SplitCells();
    // The lines of the selected block of cells: its outer edges and the lines between its
    // cells.
    enum TableLines { LineLeft = 1, LineRight = 2, LineTop = 4, LineBottom = 8, LinesInner = 16,
                      LinesOuter = 15, LinesAll = 31 };
    void SetTableLines(int lines, bool on);
    bool HasTableLines(int lines) const;
    // The sides of the cursor's cell with a line (rtfmodel::ParFmt::Side).
    int CellSides() const;

    // The cursor's paragraph's tab stops (twips from the text's left edge), the default
    // step between them and the width of the text column (twips).
    std::vector<rtfmodel::Tab> TabStops() const;
    int DefaultTab() const;
    int TextWidth() const;
    // A tab stop of kind 'l', 'c' or 'r' for the paragraphs of the selection.
    void AddTabStop(int twips, char kind);

    ui::NotifyEvent OnChange;
    // The cursor moved or the selection changed.
    ui::NotifyEvent OnSelectionChange;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    int zoom_ = 100;
};

}  // namespace prn
