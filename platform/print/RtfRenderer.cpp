#include "print/RtfRenderer.h"

#include "print/RtfDocument.h"
#include "print/RtfModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

namespace prn {

namespace {

using namespace rtfmodel;

// Places paragraphs into a column [left, left + width] starting at y; emits items.
class Layout {
public:
    explicit Layout(const Doc& d) : d_(d) {}

    // The numbers page fields show; 0: their last result as the document holds it.
    int pageNo = 0, pageCount = 0;

    ui::Font font(const CharFmt& f) const
    {
        ui::Font u;
        auto it = d_.fonts.find(f.font);
        u.Name = it != d_.fonts.end() && !it->second.empty() ? it->second : "Times New Roman";
        u.Size = std::max(1, int(std::lround(f.halfPoints / 2.0)));
        if (f.halfPoints % 2)
            u.ExactSize = f.halfPoints / 2.0;   // 10.5 pt prints as 10.5, not 11
        u.Bold = f.bold;
        u.Italic = f.italic;
        u.Underline = f.underline;
        u.StrikeOut = f.strike;
        if (f.vpos)
        {
            // Superscript and subscript: two thirds of the size; the line places them.
            u.ExactSize = f.halfPoints / 3.0;
            u.Size = std::max(1, int(std::lround(u.ExactSize)));
        }
        u.Color = f.color > 0 && std::size_t(f.color) < d_.colors.size() ? d_.colors[std::size_t(f.color)] : ui::clBlack;
        return u;
    }

    struct Line {
        std::vector<PageItem> items;   // x relative to the column, y unset
        double height = 0;
    };

    std::vector<Line> lines(const Para& p, double width) const
    {
        struct Piece {
            std::string text;
            CharFmt fmt;
            enum { Word, Space, Tab, Break, Picture } kind;
            int picture = -1;
        };
        std::vector<Piece> pieces;
        for (const Run& r : p.runs)
        {
            if (r.tab) { pieces.push_back({"", r.fmt, Piece::Tab}); continue; }
            if (r.picture >= 0) { pieces.push_back({"", r.fmt, Piece::Picture, r.picture}); continue; }
            if (r.text == "\n") { pieces.push_back({"", r.fmt, Piece::Break}); continue; }
            const std::string text = r.field && pageNo > 0 ? std::to_string(r.field == 'p' ? pageNo : pageCount) : r.text;
            std::size_t i = 0;
            while (i < text.size())
            {
                if (text[i] == ' ')
                {
                    pieces.push_back({" ", r.fmt, Piece::Space});
                    ++i;
                    continue;
                }
                std::size_t j = text.find(' ', i);
                if (j == std::string::npos) j = text.size();
                pieces.push_back({text.substr(i, j - i), r.fmt, Piece::Word});
                i = j;
            }
        }
        const double li = mm(p.fmt.li), ri = mm(p.fmt.ri), fi = mm(p.fmt.fi);
        const double right = std::max(li + 5, width - ri);
        std::vector<Line> out;
        Line cur;
        double x = li + fi;
        double lastTabStop = -1;
        char lastTabKind = 'l';
        std::size_t tabStart = 0;
        // justify: the line was wrapped inside a justified paragraph (not its last line,
        // nor one ended by a line break).
        auto finish = [&](bool justify) {
            if (cur.height <= 0)
                cur.height = LineHeightMm(font(p.endFmt));
            // Trailing blanks do not count for alignment.
            while (!cur.items.empty() && cur.items.back().kind == PageItem::Kind::Text && cur.items.back().text == " ")
                cur.items.pop_back();
            if ((p.fmt.align == 'r' || p.fmt.align == 'c') && !cur.items.empty())
            {
                const double used = cur.items.back().x + cur.items.back().w;
                const double shift = p.fmt.align == 'r' ? right - used : (right - used + (cur.items.front().x - (out.empty() ? li + fi : li))) / 2;
                if (shift > 0)
                    for (PageItem& it : cur.items)
                        it.x += shift;
            }
            if (justify && p.fmt.align == 'j' && !cur.items.empty())
            {
                // The blanks after the last tab share the room left; they go, the words stay apart.
                const std::size_t from = lastTabStop >= 0 ? std::min(tabStart, cur.items.size()) : 0;
                std::size_t blanks = 0;
                for (std::size_t k = from; k < cur.items.size(); ++k)
                    blanks += cur.items[k].kind == PageItem::Kind::Text && cur.items[k].text == " ";
                const double room = right - (cur.items.back().x + cur.items.back().w);
                if (blanks > 0 && room > 0.01)
                {
                    const double each = room / double(blanks);
                    double shift = 0;
                    std::vector<PageItem> kept;
                    for (std::size_t k = 0; k < cur.items.size(); ++k)
                    {
                        PageItem& it = cur.items[k];
                        it.x += shift;
                        if (k >= from && it.kind == PageItem::Kind::Text && it.text == " ")
                        {
                            shift += each;
                            continue;
                        }
                        kept.push_back(std::move(it));
                    }
                    cur.items = std::move(kept);
                }
            }
            // Merge neighbours of one font into one text item.
            std::vector<PageItem> merged;
            for (PageItem& it : cur.items)
            {
                if (!merged.empty() && merged.back().kind == PageItem::Kind::Text && it.kind == PageItem::Kind::Text &&
                    merged.back().font == it.font && std::fabs(merged.back().x + merged.back().w - it.x) < 0.01)
                {
                    merged.back().text += it.text;
                    merged.back().w += it.w;
                }
                else
                    merged.push_back(std::move(it));
            }
            cur.items = std::move(merged);
            out.push_back(std::move(cur));
            cur = Line();
            x = li;
            lastTabStop = -1;
        };
        auto alignTab = [&]() {
            // Right and centred tabs pull the text written since the tab.
            if (lastTabStop < 0 || lastTabKind == 'l' || tabStart >= cur.items.size())
                return;
            const double w = cur.items.back().x + cur.items.back().w - cur.items[tabStart].x;
            const double target = lastTabKind == 'r' ? lastTabStop - w : lastTabStop - w / 2;
            const double shift = target - cur.items[tabStart].x;
            if (shift > 0)
            {
                for (std::size_t k = tabStart; k < cur.items.size(); ++k)
                    cur.items[k].x += shift;
                x += shift;
            }
        };
        for (const Piece& pc : pieces)
        {
            const ui::Font f = font(pc.fmt);
            if (pc.kind == Piece::Break)
            {
                cur.height = std::max(cur.height, LineHeightMm(f));
                alignTab();
                finish(false);
                continue;
            }
            if (pc.kind == Piece::Tab)
            {
                cur.height = std::max(cur.height, LineHeightMm(f));
                alignTab();
                double stop = -1;
                char kind = 'l';
                for (const Tab& t : p.fmt.tabs)
                    if (mm(t.pos) > x + 0.01)
                    {
                        stop = mm(t.pos);
                        kind = t.kind;
                        break;
                    }
                if (stop < 0)
                {
                    const double step = mm(d_.deftab);
                    stop = (std::floor(x / step + 1e-6) + 1) * step;
                }
                if (stop > right)
                {
                    finish(true);
                    continue;
                }
                lastTabStop = stop;
                lastTabKind = kind;
                x = kind == 'l' ? stop : x;
                tabStart = cur.items.size();
                continue;
            }
            if (pc.kind == Piece::Picture)
            {
                const Picture& pic = d_.pictures[std::size_t(pc.picture)];
                if (x + pic.width > right + 0.01 && !cur.items.empty())
                {
                    alignTab();
                    finish(true);
                }
                PageItem it;
                it.x = x;
                it.w = pic.width;
                it.h = pic.height;
                if (pic.data)
                {
                    it.kind = PageItem::Kind::Image;
                    it.image = pic.data;
                }
                else
                {
                    // A metafile or bitmap we do not draw: a frame of its size.
                    it.kind = PageItem::Kind::Rect;
                    it.framed = true;
                    it.penWidth = 0.1;
                    it.penColor = ui::clGray;
                }
                cur.height = std::max(cur.height, pic.height);
                cur.items.push_back(std::move(it));
                x += pic.width;
                continue;
            }
            const double w = TextWidthMm(f, pc.text);
            if (pc.kind == Piece::Word && x + w > right + 0.01 && !cur.items.empty())
            {
                alignTab();
                finish(true);
            }
            if (pc.kind == Piece::Space && cur.items.empty() && !out.empty())
                continue;   // no blank at the start of a wrapped line
            cur.height = std::max(cur.height, LineHeightMm(f));
            if (pc.fmt.highlight > 0 && std::size_t(pc.fmt.highlight) < d_.colors.size())
            {
                // The text's background under it.
                PageItem bg;
                bg.kind = PageItem::Kind::Rect;
                bg.filled = true;
                bg.fill = d_.colors[std::size_t(pc.fmt.highlight)];
                bg.x = x;
                bg.w = w;
                bg.h = LineHeightMm(f);
                cur.items.push_back(std::move(bg));
            }
            PageItem it;
            it.kind = PageItem::Kind::Text;
            it.x = x;
            it.w = w;
            it.h = LineHeightMm(f);
            // Text stands on the line's foot: a superscript as high as its letters would
            // stand at full size, a subscript lower than its size.
            if (pc.fmt.vpos == 'u')
                it.h = LineHeightMm(font(CharFmt{pc.fmt.font, pc.fmt.halfPoints}));
            else if (pc.fmt.vpos == 'd')
                it.h *= 0.7;
            it.text = pc.text;
            it.font = f;
            cur.items.push_back(std::move(it));
            x += w;
        }
        alignTab();
        if (!cur.items.empty() || out.empty())
            finish(false);
        return out;
    }

    const Doc& d_;
};

// The paragraph's border lines and shading around its items (from `start` on); the
// shading goes under the text.
void frameItems(std::vector<PageItem>& items, std::size_t start, const ParFmt& f, const ui::Color* shade, double x0,
                double x1)
{
    if (start >= items.size())
        return;
    double y0 = 1e9, y1 = -1e9;
    for (std::size_t i = start; i < items.size(); ++i)
    {
        y0 = std::min(y0, items[i].y);
        y1 = std::max(y1, items[i].y + items[i].h);
    }
    y0 -= 0.5;
    y1 += 0.5;
    if (shade)
    {
        PageItem r;
        r.kind = PageItem::Kind::Rect;
        r.filled = true;
        r.fill = *shade;
        r.x = x0;
        r.y = y0;
        r.w = x1 - x0;
        r.h = y1 - y0;
        items.insert(items.begin() + std::ptrdiff_t(start), r);
    }
    auto line = [&](double ax, double ay, double bx, double by) {
        PageItem l;
        l.kind = PageItem::Kind::Line;
        l.penWidth = 0.2;
        l.x = ax;
        l.y = ay;
        l.w = bx - ax;
        l.h = by - ay;
        items.push_back(l);
    };
    if (f.borders & ParFmt::Top)
        line(x0, y0, x1, y0);
    if (f.borders & ParFmt::Bottom)
        line(x0, y1, x1, y1);
    if (f.borders & ParFmt::Left)
        line(x0, y0, x0, y1);
    if (f.borders & ParFmt::Right)
        line(x1, y0, x1, y1);
}

// Flows blocks down a column of pages: [top, bottom] of the current page, y the next
// line's top. Without a page break callback everything stays on one page (headers and
// footers).
class Flow {
public:
    Flow(const Layout& lay, double left, double width) : lay_(lay), left_(left), width_(width) {}

    double y = 0, top = 0, bottom = 1e9;
    std::vector<PageItem>* items = nullptr;
    PageList* pages = nullptr;   // the body's pages, where items come from
    std::function<void()> newPage;

    void blocks(const std::vector<Block>& list)
    {
        for (const Block& b : list)
        {
            if (b.kind == Block::Kind::PageBreak)
            {
                if (newPage)
                    newPage();
                continue;
            }
            if (b.kind == Block::Kind::Para)
            {
                const ParFmt& f = b.para.fmt;
                if (f.pagebb && newPage && y > top + 0.01)
                    newPage();
                y += mm(f.sb);
                auto lines = lay_.lines(b.para, width_);
                if (f.keep && newPage && y > top + 0.01)
                {
                    // kept together: to the next page whole when it fits there
                    double h = 0;
                    for (const Layout::Line& l : lines)
                        h += l.height;
                    if (y + h > bottom + 0.01 && h <= bottom - top)
                        newPage();
                }
                const std::vector<PageItem>* firstList = items;
                const std::size_t firstItem = items->size();
                place(lines);
                const std::vector<ui::Color>& colors = lay_.d_.colors;
                const ui::Color* shade =
                    f.shading > 0 && std::size_t(f.shading) < colors.size() ? &colors[std::size_t(f.shading)] : nullptr;
                if (f.borders || shade)
                {
                    // Page by page when the paragraph runs over a page break.
                    const double x0 = left_ + mm(f.li) + std::min(0.0, mm(f.fi)) - 1, x1 = left_ + width_ - mm(f.ri) + 1;
                    if (pages && firstList != items)
                    {
                        std::size_t pg = 0;
                        while (pg < pages->Pages.size() && &pages->Pages[pg].items != firstList)
                            ++pg;
                        for (std::size_t k = pg; k < pages->Pages.size(); ++k)
                            frameItems(pages->Pages[k].items, k == pg ? firstItem : 0, f, shade, x0, x1);
                    }
                    else
                        frameItems(*items, firstItem, f, shade, x0, x1);
                }
                y += mm(f.sa);
                continue;
            }
            row(b.row);
        }
    }

private:
    bool full(double h) const { return newPage && y + h > bottom + 0.01 && y > top + 0.01; }

    static void put(PageItem& it, const Layout::Line& l, double x, double y)
    {
        it.x += x;
        it.y = y + (l.height - it.h);
        if (it.kind == PageItem::Kind::Text)
            it.h = l.height;
    }

    void place(std::vector<Layout::Line>& lines)
    {
        for (Layout::Line& l : lines)
        {
            if (full(l.height))
                newPage();
            for (PageItem& it : l.items)
            {
                put(it, l, left_, y);
                items->push_back(std::move(it));
            }
            y += l.height;
        }
    }

    // A table row: its cells side by side; the row moves to the next page whole.
    void row(const Row& r)
    {
        const double gap = mm(r.gap);
        double cellLeft = mm(r.left);
        struct Laid {
            double x, w;
            std::vector<std::pair<double, Layout::Line>> lines;   // y offset in the cell
            double height = 0;
            int sides;
        };
        std::vector<Laid> cells;
        double rowH = 0;
        for (const Cell& c : r.cells)
        {
            const double cr = std::max(cellLeft + 1, mm(c.right));
            Laid laid{cellLeft, cr - cellLeft, {}, 0, c.sides};
            double cy = 0;
            for (const Para& p : c.paras)
            {
                cy += mm(p.fmt.sb);
                for (Layout::Line& l : lay_.lines(p, std::max(1.0, laid.w - 2 * gap)))
                {
                    const double h = l.height;
                    laid.lines.emplace_back(cy, std::move(l));
                    cy += h;
                }
                cy += mm(p.fmt.sa);
            }
            laid.height = cy;
            rowH = std::max(rowH, cy);
            cells.push_back(std::move(laid));
            cellLeft = cr;
        }
        rowH += 0.5;
        if (full(rowH))
            newPage();
        for (Laid& c : cells)
        {
            for (auto& [oy, l] : c.lines)
                for (PageItem& it : l.items)
                {
                    put(it, l, left_ + c.x + gap, y + 0.25 + oy);
                    items->push_back(std::move(it));
                }
            if (c.sides && c.sides != 15)
            {
                auto line = [&](double ax, double ay, double bx, double by) {
                    PageItem l;
                    l.kind = PageItem::Kind::Line;
                    l.penWidth = 0.15;
                    l.x = left_ + ax;
                    l.y = ay;
                    l.w = bx - ax;
                    l.h = by - ay;
                    items->push_back(l);
                };
                if (c.sides & ParFmt::Top)
                    line(c.x, y, c.x + c.w, y);
                if (c.sides & ParFmt::Bottom)
                    line(c.x, y + rowH, c.x + c.w, y + rowH);
                if (c.sides & ParFmt::Left)
                    line(c.x, y, c.x, y + rowH);
                if (c.sides & ParFmt::Right)
                    line(c.x + c.w, y, c.x + c.w, y + rowH);
            }
            else if (c.sides)
            {
                PageItem fr;
                fr.kind = PageItem::Kind::Rect;
                fr.framed = true;
                fr.penWidth = 0.15;
                fr.x = left_ + c.x;
                fr.y = y;
                fr.w = c.w;
                fr.h = rowH;
                items->push_back(std::move(fr));
            }
        }
        y += rowH;
    }

    const Layout& lay_;
    double left_, width_;
};

// The header or footer of a page (1-based): the first page's own under \titlepg, left and
// right pages' own under \facingp, else the one for all pages.
const std::vector<Block>* storyFor(const Doc& d, const char* kind, int page)
{
    auto find = [&](const std::string& name) -> const std::vector<Block>* {
        auto it = d.stories.find(name);
        return it == d.stories.end() ? nullptr : &it->second;
    };
    const std::string k = kind;
    if (d.titlepg && page == 1)
        return find(k + "f");
    if (d.facingp)
        if (const auto* s = find(k + (page % 2 == 0 ? "l" : "r")))
            return s;
    if (const auto* s = find(k))
        return s;
    return find(k + "r");
}

}  // namespace

PageList RenderRtf(const RtfDocument& doc, const std::string& title)
{
    const Doc d = Collect(doc);
    Layout lay(d);
    PageList pages;
    pages.Title = title;
    double pw = mm(d.paperw), ph = mm(d.paperh);
    if (d.landscape && pw < ph)
        std::swap(pw, ph);
    const double left = mm(d.margl);
    const double width = std::max(10.0, pw - left - mm(d.margr));

    // A header or footer laid out for a page: its items from y = 0 and its height.
    auto story = [&](const std::vector<Block>* blocks, int page, int count, std::vector<PageItem>& items) {
        if (!blocks)
            return 0.0;
        lay.pageNo = page;
        lay.pageCount = count;
        Flow f(lay, left, width);
        f.items = &items;
        f.blocks(*blocks);
        lay.pageNo = lay.pageCount = 0;
        return f.y;
    };
    // The body runs between the top margin and the bottom one, pushed inwards by a header
    // or footer that reaches past them.
    auto bodyArea = [&](int page, double& top, double& bottom) {
        std::vector<PageItem> scratch;
        const double hh = story(storyFor(d, "header", page), page, page, scratch);
        const double fh = story(storyFor(d, "footer", page), page, page, scratch);
        top = std::max(mm(d.margt), hh > 0 ? mm(d.headery) + hh : 0.0);
        bottom = std::min(ph - mm(d.margb), fh > 0 ? ph - mm(d.footery) - fh : ph);
        if (bottom < top + 10)
            bottom = top + 10;
    };

    Flow body(lay, left, width);
    body.pages = &pages;
    body.newPage = [&] {
        Page p;
        p.width = pw;
        p.height = ph;
        pages.Pages.push_back(std::move(p));
        bodyArea(pages.Count(), body.top, body.bottom);
        body.y = body.top;
        body.items = &pages.Pages.back().items;
    };
    body.newPage();
    body.blocks(d.blocks);

    const int count = pages.Count();
    for (int i = 1; i <= count; ++i)
    {
        std::vector<PageItem>& items = pages.Pages[std::size_t(i - 1)].items;
        std::vector<PageItem> head, foot;
        story(storyFor(d, "header", i), i, count, head);
        const double fh = story(storyFor(d, "footer", i), i, count, foot);
        const double footTop = ph - mm(d.footery) - fh;
        for (PageItem& it : head)
        {
            it.y += mm(d.headery);
            items.push_back(std::move(it));
        }
        for (PageItem& it : foot)
        {
            it.y += footTop;
            items.push_back(std::move(it));
        }
    }
    return pages;
}

}  // namespace prn
