#pragma once
// A rendered document: pages of positioned items in millimetres from the page's top-left
// corner. Reports and RTF documents lay out into it; previews, printers and PDF files
// draw from it.
#include "ui/Graphics.h"
#include "ui/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace ui { class Canvas; }

namespace prn {

struct PageItem {
    enum class Kind { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0;   // mm; a line runs from (x, y) to (x + w, y + h)
    // Text: one line, aligned in the box [x, x + w]; clipped to the box.
    std::string text;
    ui::Font font;
    ui::Alignment align = ui::Alignment::Left;
    // Rect: filled and/or framed; Line and frames use the pen.
    bool filled = false;
    ui::Color fill = ui::clWhite;
    bool framed = false;
    double penWidth = 0.2;   // mm
    ui::Color penColor = ui::clBlack;
    // Image: PNG or JPEG bytes stretched to the box.
    std::shared_ptr<const std::string> image;
};

struct Page {
    double width = 210, height = 297;   // mm
    std::vector<PageItem> items;
};

class PageList {
public:
    std::string Title;
    std::vector<Page> Pages;

    int Count() const { return int(Pages.size()); }
    // The text items of a page in reading order, one line of text per line of the page.
    std::string PageText(int index) const;
};

// Draws a page on a canvas whose device has `dpi` pixels per inch; (originX, originY) is
// where the page's corner falls, in device pixels.
void DrawPage(ui::Canvas& canvas, const Page& page, double dpi, int originX = 0, int originY = 0);

// Writes every page to a PDF file; raises core::EInOutError with a Polish message naming
// the file when it cannot be written.
void SavePdf(const PageList& pages, const std::string& path);

// Plain text of all pages, pages separated by a form feed (text export).
std::string PagesToText(const PageList& pages);

// The pages as an RTF document (one paragraph per line of text, a page break between
// pages), as an XML document (windows-1250) and as a spreadsheet (Excel 2003 XML, one
// row per line, the line's texts in its cells from left to right).
std::string PagesToRtf(const PageList& pages);
std::string PagesToXml(const PageList& pages);
std::string PagesToSpreadsheet(const PageList& pages);

// Layout metrics of a font in millimetres (the same metrics the PDF uses).
double TextWidthMm(const ui::Font& font, const std::string& text);
double LineHeightMm(const ui::Font& font);

}  // namespace prn
