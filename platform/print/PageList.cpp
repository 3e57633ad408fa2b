/*
 * Turns pages of items placed in millimetres into drawings, PDF files, plain text, RTF, XML and
 * spreadsheets. Drawing walks a page's items in stored order and converts millimetres to device
 * pixels, so later items cover earlier ones. The exports other than PDF use only the text items,
 * sorted into lines. Text is measured at the resolution the PDF writer is given, so layout widths
 * agree with the written file.
 */
#include "print/PageList.h"

#include "core/CodePage.h"
#include "print/RtfDocument.h"

#include "core/Exception.h"
#include "ui/Canvas.h"
#include "ui/detail/CanvasImpl.h"
#include "ui/detail/QtBridge.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <malloc.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace prn {

namespace {

constexpr double kLayoutDpi = 600.0;

// Layout measures on a 600 dpi surface, the resolution PDF files are written at.
struct Metrics {
    // Never drawn on; it only lends its resolution to the font metrics.
    QImage device;
    std::unordered_map<std::string, QFontMetricsF> cache;
    Metrics() : device(1, 1, QImage::Format_RGB32)
    {
        // Qt wants dots per metre: 600 / 0.0254 rounds to 23622.
        const int dpm = int(std::lround(kLayoutDpi / 0.0254));
        device.setDotsPerMeterX(dpm);
        device.setDotsPerMeterY(dpm);
    }
    const QFontMetricsF& of(const ui::Font& f)
    {
        // The key must hold each property that affects measurements, or different fonts would
        // share one entry. Arial at size 10, bold, with an ExactSize of 10.5 gives
        // "Arial|10/1050b". Colour is left out because it does not change widths. The returned
        // reference stays valid as the cache grows, since unordered_map does not move its
        // elements.
        std::string key = f.Name;
        key += '|';
        key += std::to_string(f.Size);
        if (f.ExactSize > 0)
            key += '/' + std::to_string(int(std::lround(f.ExactSize * 100)));
        key += f.Bold ? "b" : "";
        key += f.Italic ? "i" : "";
        auto it = cache.find(key);
        if (it == cache.end())
            it = cache.emplace(key, QFontMetricsF(ui::detail::toQFont(f), &device)).first;
        return it->second;
    }
};

Metrics& metrics()
{
    static Metrics m;
    return m;
}

// Rounds to the nearest pixel: 10 mm at 600 dpi is 236.2, so 236.
int mmToPx(double mm, double dpi) { return int(std::lround(mm * dpi / 25.4)); }

}  // namespace

double TextWidthMm(const ui::Font& font, const std::string& text)
{
    return metrics().of(font).horizontalAdvance(ui::detail::qs(text)) * 25.4 / kLayoutDpi;
}

double LineHeightMm(const ui::Font& font)
{
    return metrics().of(font).height() * 25.4 / kLayoutDpi;
}

std::string PageList::PageText(int index) const
{
    // An index outside the list, negative ones included, raises std::out_of_range.
    const Page& page = Pages.at(std::size_t(index));
    std::vector<const PageItem*> texts;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Text && !it.text.empty())
            texts.push_back(&it);
    // Items whose tops are within half a millimetre share a line.
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (std::fabs(a->y - b->y) > 0.5)
            return a->y < b->y;
        return a->x < b->x;
    });
    std::string out;
    double lineY = -1e9;
    bool first = true;
    for (const PageItem* t : texts)
    {
        // The distance is taken from the line's first item, not from the previous one. Read from
        // left to right, tops of 10.0, 10.4 and 10.6 mm give two lines, because 10.6 is more than
        // half a millimetre from 10.0.
        if (first || std::fabs(t->y - lineY) > 0.5)
        {
            if (!first)
                out += '\n';
            lineY = t->y;
        }
        else
            out += ' ';
        out += t->text;
        first = false;
    }
    // A page without text gives an empty string, not a blank line.
    if (!first)
        out += '\n';
    return out;
}

namespace {

// The texts of a page in reading order, grouped in lines.
std::vector<std::vector<std::string>> pageLines(const Page& page)
{
    std::vector<const PageItem*> texts;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Text && !it.text.empty())
            texts.push_back(&it);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (std::fabs(a->y - b->y) > 0.5)
            return a->y < b->y;
        return a->x < b->x;
    });
    std::vector<std::vector<std::string>> lines;
    // The same line rule as in PageText. A change has to be made in both, or the plain text export
    // would break lines differently from the RTF, XML and spreadsheet ones.
    double lineY = -1e9;
    for (const PageItem* t : texts)
    {
        if (lines.empty() || std::fabs(t->y - lineY) > 0.5)
        {
            lines.emplace_back();
            lineY = t->y;
        }
        lines.back().push_back(t->text);
    }
    return lines;
}

// Apostrophes can stay because the one attribute filled from here is in double quotes. Other bytes
// are copied unchanged, which keeps multi-byte characters whole.
std::string xmlText(const std::string& s)
{
    std::string o;
    for (char c : s)
        o += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : c == '&' ? std::string("&amp;")
             : c == '"' ? std::string("&quot;") : std::string(1, c);
    return o;
}

std::string joined(const std::vector<std::string>& cells)
{
    std::string o;
    // pageLines drops empty texts, so an empty result marks exactly the first cell and no space is
    // put in front of it.
    for (const std::string& c : cells)
        o += (o.empty() ? "" : " ") + c;
    return o;
}

}  // namespace

std::string PagesToRtf(const PageList& pages)
{
    RtfDocument doc = RtfDocument::blank();
    for (int i = 0; i < pages.Count(); ++i)
    {
        bool first = true;
        for (const auto& line : pageLines(pages.Pages[std::size_t(i)]))
        {
            std::vector<RtfNode> fmt;
            // The break belongs to the first paragraph of a page, so three pages of text carry two
            // breaks. A page without text adds neither a paragraph nor a break.
            if (first && i > 0)
                fmt.push_back(RtfNode::control("page"));
            doc.addParagraph(joined(line), fmt);
            first = false;
        }
    }
    return doc.write();
}

std::string PagesToXml(const PageList& pages)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<report title=\"" + xmlText(pages.Title) +
                      "\">\r\n";
    for (int i = 0; i < pages.Count(); ++i)
    {
        out += "<page number=\"" + std::to_string(i + 1) + "\">\r\n";
        for (const auto& line : pageLines(pages.Pages[std::size_t(i)]))
        {
            out += "<line>";
            for (const std::string& c : line)
                out += "<text>" + xmlText(c) + "</text>";
            out += "</line>\r\n";
        }
        out += "</page>\r\n";
    }
    out += "</report>\r\n";
    // The text is assembled first and converted in one go, so that the bytes match the encoding
    // named in the declaration.
    return core::toCp1250(out);
}

std::string PagesToSpreadsheet(const PageList& pages)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n<Worksheet ss:Name=\"Raport\">"
                      "<Table>\r\n";
    // All pages run into one table, with no mark where a page ends.
    for (int i = 0; i < pages.Count(); ++i)
        for (const auto& line : pageLines(pages.Pages[std::size_t(i)]))
        {
            out += "<Row>";
            // A text's column is its rank in the line, not its x position. The String type keeps
            // figures as printed, such as the zeros of 007.
            for (const std::string& c : line)
                out += "<Cell><Data ss:Type=\"String\">" + xmlText(c) + "</Data></Cell>";
            out += "</Row>\r\n";
        }
    out += "</Table></Worksheet>\r\n</Workbook>\r\n";
    return out;
}

std::string PagesToText(const PageList& pages)
{
    std::string out;
    for (int i = 0; i < pages.Count(); ++i)
    {
        // Empty pages get their separator too, so the order and number of pages can be recovered
        // from the output.
        if (i)
            out += '\f';
        out += pages.PageText(i);
    }
    return out;
}

void DrawPage(ui::Canvas& c, const Page& page, double dpi, int ox, int oy)
{
    for (const PageItem& it : page.items)
    {
        const int x = ox + mmToPx(it.x, dpi), y = oy + mmToPx(it.y, dpi);
        switch (it.kind)
        {
        case PageItem::Kind::Text: {
            c.Font = it.font;
            // A system colour depends on the desktop, so black replaces it on the page.
            if (c.Font.Color & ui::clSystemColor)
                c.Font.Color = ui::clBlack;
            c.Brush.Style = ui::BrushStyle::Clear;
            const int w = mmToPx(it.w, dpi);
            int tx = x;
            if (it.align != ui::Alignment::Left)
            {
                const int tw = c.TextWidth(it.text);
                // With a box of 100 pixels and a text of 60, right alignment starts at x + 40 and
                // centring at x + 20. A text wider than its box starts left of x in both cases and
                // is clipped.
                tx = it.align == ui::Alignment::Right ? x + w - tw : x + (w - tw) / 2;
            }
            // A box lower than the text grows to the text's height, so letters are not cut at the
            // bottom.
            const int h = std::max(mmToPx(it.h, dpi), c.TextHeight(it.text));
            // Hinted screen fonts run a little wider than the layout's metrics: on a screen
            // the box lets a left-aligned text's last letter through.
            const int slack = it.align == ui::Alignment::Left && dpi < 200 ? 2 + w / 30 : 0;
            // At 96 dpi a left-aligned box 300 pixels wide is let out by 12; from 200 dpi up, or
            // with another alignment, the width is exact.
            c.TextRect(ui::Rect{x, y, x + w + slack, y + h}, tx, y, it.text);
            break;
        }
        case PageItem::Kind::Line:
            c.Pen.Color = it.penColor;
            c.Pen.Style = ui::PenStyle::Solid;
            // A thin pen must not round away: 0.1 mm at 96 dpi gives 0 and is raised to 1.
            c.Pen.Width = std::max(1, mmToPx(it.penWidth, dpi));
            c.MoveTo(x, y);
            c.LineTo(ox + mmToPx(it.x + it.w, dpi), oy + mmToPx(it.y + it.h, dpi));
            break;
        case PageItem::Kind::Rect: {
            // The far corner is converted from its own position, not by adding a rounded width, so
            // boxes sharing an edge meet on the same pixel. With x and w both 10.2 mm at 96 dpi it
            // falls on 77, where 39 + 39 would give 78.
            const ui::Rect r{x, y, ox + mmToPx(it.x + it.w, dpi), oy + mmToPx(it.y + it.h, dpi)};
            if (it.filled)
            {
                c.Brush.Style = ui::BrushStyle::Solid;
                c.Brush.Color = it.fill;
                c.FillRect(r);
            }
            if (it.framed)
            {
                // The frame comes after the fill so that it stays visible, and the clear brush
                // keeps Rectangle from painting the interior again.
                c.Brush.Style = ui::BrushStyle::Clear;
                c.Pen.Color = it.penColor;
                c.Pen.Style = ui::PenStyle::Solid;
                c.Pen.Width = std::max(1, mmToPx(it.penWidth, dpi));
                c.Rectangle(r);
            }
            break;
        }
        case PageItem::Kind::Image: {
            QPainter* painter = c.impl() ? c.impl()->painter : nullptr;
            QImage img;
            // Without a painter, image data or a readable format, the item is skipped and drawing
            // goes on with the next one. The bytes are decoded again on each draw.
            if (!painter || !it.image ||
                !img.loadFromData(reinterpret_cast<const uchar*>(it.image->data()), int(it.image->size())))
                break;
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            // The -1 is needed because QRect includes its second corner.
            painter->drawImage(QRect(QPoint(x, y), QPoint(ox + mmToPx(it.x + it.w, dpi) - 1, oy + mmToPx(it.y + it.h, dpi) - 1)), img);
            painter->restore();
            break;
        }
        }
    }
}

void SavePdf(const PageList& pages, const std::string& path)
{
    // Qt's PDF writer compresses each page through two new 10 MB buffers. glibc mapped and
    // unmapped them per page (and gave the heap's top back), so every page was faulted in
    // anew: over half the writing time. From the first PDF on, blocks up to 32 MB come from
    // the heap, which keeps up to 64 MB free (16 MB of it at its top) for reuse.
    static const bool heapTuned = [] {
        // Runs once, on the first call, and affects the whole process. mallopt returns 1 on
        // success and the chain stops at the first refusal; the result is not acted on, as only
        // speed depends on it.
        return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) == 1 &&
               mallopt(M_TOP_PAD, 16 * 1024 * 1024) == 1;
    }();
    (void)heapTuned;
    QPdfWriter writer(ui::detail::qs(path));
    writer.setResolution(int(kLayoutDpi));
    writer.setTitle(ui::detail::qs(pages.Title));
    writer.setCreator(QStringLiteral("Velmora"));
    auto sizeOf = [](const Page& p) {
        // ExactMatch keeps the given millimetres instead of snapping to a standard size that is
        // merely close.
        return QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    // The first page opens with painter.begin, so its size has to be set before that.
    if (!pages.Pages.empty())
        writer.setPageSize(sizeOf(pages.Pages.front()));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        throw core::EInOutError("Nie można zapisać pliku PDF \"" + path + "\"", 0);
    std::unique_ptr<ui::Canvas> canvas = ui::detail::makeCanvas(&painter, QRect(0, 0, writer.width(), writer.height()));
    for (std::size_t i = 0; i < pages.Pages.size(); ++i)
    {
        if (i)
        {
            const Page& prev = pages.Pages[i - 1];
            // A new size applies to the page opened next, so it is set before newPage, and only
            // when it differs from the previous page's.
            if (pages.Pages[i].width != prev.width || pages.Pages[i].height != prev.height)
                writer.setPageSize(sizeOf(pages.Pages[i]));
            writer.newPage();
        }
        DrawPage(*canvas, pages.Pages[i], kLayoutDpi);
    }
    // The document is completed only here, so this result is checked as well as that of begin.
    if (!painter.end())
        throw core::EInOutError("Błąd zapisu pliku PDF \"" + path + "\"", 0);
}

}  // namespace prn
