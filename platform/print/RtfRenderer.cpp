#include "print/RtfRenderer.h"

#include "print/RtfDocument.h"
#include "print/RtfModel.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace prn {

namespace {

using namespace rtfmodel;

double mm(double twips) { return twips / 1440.0 * 25.4; }

class Collector {
public:
    explicit Collector(Doc& d) : d_(d) {}

    void run(const RtfNode& root)
    {
        State s;
        s.ch.font = -1;
        walk(root, s);
        if (!para_.runs.empty())
            endPara(s);
    }

private:
    struct State {
        CharFmt ch;
        ParFmt par;
    };

    void fontTable(const RtfNode& g)
    {
        auto entry = [this](const RtfNode& e) {
            int n = -1;
            std::string name;
            for (const RtfNode& c : e.children)
            {
                if (c.isWord("f") && c.hasParam)
                    n = c.param;
                else if (c.kind == RtfNode::Kind::Text)
                    name += c.text;
            }
            const auto semi = name.find(';');
            if (semi != std::string::npos)
                name.erase(semi);
            while (!name.empty() && name.front() == ' ')
                name.erase(0, 1);
            if (n >= 0)
                d_.fonts[n] = name;
        };
        bool flat = false;
        for (const RtfNode& c : g.children)
            if (c.kind == RtfNode::Kind::Group)
                entry(c);
            else if (c.isWord("f"))
                flat = true;
        if (flat)
            entry(g);
    }

    void colorTable(const RtfNode& g)
    {
        int r = 0, gr = 0, b = 0;
        bool any = false;
        for (const RtfNode& c : g.children)
        {
            if (c.isWord("red")) { r = c.param; any = true; }
            else if (c.isWord("green")) { gr = c.param; any = true; }
            else if (c.isWord("blue")) { b = c.param; any = true; }
            else if (c.kind == RtfNode::Kind::Text)
                for (char ch : c.text)
                    if (ch == ';')
                    {
                        d_.colors.push_back(any ? ui::RGB(r, gr, b) : ui::clBlack);
                        r = gr = b = 0;
                        any = false;
                    }
        }
    }

    void endPara(State& s)
    {
        para_.fmt = s.par;
        para_.endFmt = s.ch;
        if (s.par.intbl)
        {
            if (rowCells_.size() <= cellIndex_)
                rowCells_.resize(cellIndex_ + 1);
            rowCells_[cellIndex_].paras.push_back(std::move(para_));
        }
        else
        {
            Block b{Block::Kind::Para, std::move(para_), {}};
            d_.blocks.push_back(std::move(b));
        }
        para_ = Para();
    }

    void text(const std::string& t, State& s)
    {
        std::size_t from = 0;
        for (;;)
        {
            const std::size_t nl = t.find('\n', from);
            const std::string piece = t.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
            if (!piece.empty())
            {
                if (!para_.runs.empty() && !para_.runs.back().tab && para_.runs.back().text != "\n" &&
                    sameFmt(para_.runs.back().fmt, s.ch))
                    para_.runs.back().text += piece;
                else
                    para_.runs.push_back(Run{piece, s.ch, false});
            }
            if (nl == std::string::npos)
                break;
            para_.runs.push_back(Run{"\n", s.ch, false});
            from = nl + 1;
        }
    }

    static bool sameFmt(const CharFmt& a, const CharFmt& b)
    {
        return a.font == b.font && a.halfPoints == b.halfPoints && a.bold == b.bold && a.italic == b.italic &&
               a.underline == b.underline && a.color == b.color;
    }

    void word(const RtfNode& w, State& s)
    {
        const std::string& n = w.word;
        const int p = w.param;
        const bool on = !w.hasParam || p != 0;
        if (n == "par") endPara(s);
        else if (n == "line") para_.runs.push_back(Run{"\n", s.ch, false});
        else if (n == "tab") para_.runs.push_back(Run{"", s.ch, true});
        else if (n == "page")
        {
            if (!para_.runs.empty())
                endPara(s);
            d_.blocks.push_back(Block{Block::Kind::PageBreak, {}, {}});
        }
        else if (n == "plain") { s.ch = CharFmt(); s.ch.font = d_.deff; }
        else if (n == "f" && w.hasParam) s.ch.font = p;
        else if (n == "fs" && w.hasParam) s.ch.halfPoints = std::clamp(p, 2, 3276);
        else if (n == "b") s.ch.bold = on;
        else if (n == "i") s.ch.italic = on;
        else if (n == "ul") s.ch.underline = on;
        else if (n == "ulnone") s.ch.underline = false;
        else if (n == "cf" && w.hasParam) s.ch.color = p;
        else if (n == "pard") { const bool keep = false; s.par = ParFmt(); s.par.intbl = keep; }
        else if (n == "ql") s.par.align = 'l';
        else if (n == "qr") s.par.align = 'r';
        else if (n == "qc") s.par.align = 'c';
        else if (n == "qj") s.par.align = 'j';
        else if (n == "li") s.par.li = clampTw(p);
        else if (n == "ri") s.par.ri = clampTw(p);
        else if (n == "fi") s.par.fi = clampTw(p);
        else if (n == "sb") s.par.sb = clampTw(p);
        else if (n == "sa") s.par.sa = clampTw(p);
        else if (n == "tqr") s.par.nextTabKind = 'r';
        else if (n == "tqc") s.par.nextTabKind = 'c';
        else if (n == "tx" && w.hasParam)
        {
            s.par.tabs.push_back(Tab{clampTw(p), s.par.nextTabKind});
            s.par.nextTabKind = 'l';
            std::sort(s.par.tabs.begin(), s.par.tabs.end(), [](const Tab& a, const Tab& b) { return a.pos < b.pos; });
        }
        else if (n == "intbl") s.par.intbl = true;
        else if (n == "box") s.par.borders = ParFmt::Top | ParFmt::Bottom | ParFmt::Left | ParFmt::Right;
        else if (n == "brdrt") s.par.borders |= ParFmt::Top;
        else if (n == "brdrb") s.par.borders |= ParFmt::Bottom;
        else if (n == "brdrl") s.par.borders |= ParFmt::Left;
        else if (n == "brdrr") s.par.borders |= ParFmt::Right;
        else if (n == "cbpat" && w.hasParam) s.par.shading = std::max(0, p);
        else if (n == "trowd") { rowDef_ = Row(); nextBorder_ = false; }
        else if (n == "trleft") rowDef_.left = clampTw(p);
        else if (n == "trgaph") rowDef_.gap = std::clamp(p, 0, 2000);
        else if (n.rfind("clbrdr", 0) == 0) nextBorder_ = true;
        else if (n == "cellx")
        {
            Cell c;
            c.right = clampTw(p);
            c.border = nextBorder_;
            nextBorder_ = false;
            rowDef_.cells.push_back(c);
        }
        else if (n == "cell")
        {
            s.par.intbl = true;
            if (!para_.runs.empty() || rowCells_.size() <= cellIndex_)
                endPara(s);
            ++cellIndex_;
        }
        else if (n == "row")
        {
            Row r = rowDef_;
            for (std::size_t i = 0; i < r.cells.size() && i < rowCells_.size(); ++i)
                r.cells[i].paras = std::move(rowCells_[i].paras);
            if (!r.cells.empty())
                d_.blocks.push_back(Block{Block::Kind::Row, {}, std::move(r)});
            rowCells_.clear();
            cellIndex_ = 0;
        }
        else if (n == "deff" && w.hasParam) d_.deff = p;
        else if (n == "deftab" && w.hasParam) d_.deftab = std::clamp(p, 50, 20000);
        else if (n == "paperw" || n == "pgwsxn") d_.paperw = std::clamp(p, 1440, 31680 * 2);
        else if (n == "paperh" || n == "pghsxn") d_.paperh = std::clamp(p, 1440, 31680 * 2);
        else if (n == "margl" || n == "marglsxn") d_.margl = std::clamp(p, 0, 20000);
        else if (n == "margr" || n == "margrsxn") d_.margr = std::clamp(p, 0, 20000);
        else if (n == "margt" || n == "margtsxn") d_.margt = std::clamp(p, 0, 20000);
        else if (n == "margb" || n == "margbsxn") d_.margb = std::clamp(p, 0, 20000);
        else if (n == "landscape" || n == "lndscpsxn") d_.landscape = true;
    }

    static int clampTw(int v) { return std::clamp(v, -31680, 31680); }

    void walk(const RtfNode& g, State& outer)
    {
        State s = outer;
        if (s.ch.font < 0)
            s.ch.font = d_.deff;
        for (const RtfNode& c : g.children)
        {
            switch (c.kind)
            {
            case RtfNode::Kind::Group: {
                if (c.children.empty())
                    break;
                const RtfNode& f = c.children.front();
                if (f.isWord("fonttbl"))
                    fontTable(c);
                else if (f.isWord("colortbl"))
                    colorTable(c);
                else if (c.isDestination() || f.word.rfind("header", 0) == 0 || f.word.rfind("footer", 0) == 0 ||
                         f.isWord("footnote") || f.isWord("annotation"))
                    break;
                else
                    walk(c, s);
                break;
            }
            case RtfNode::Kind::Word:
                word(c, s);
                break;
            case RtfNode::Kind::Symbol:
                if (c.word == "_")
                    text("-", s);
                break;
            case RtfNode::Kind::Text:
                text(c.text, s);
                break;
            case RtfNode::Kind::Binary:
                break;
            }
        }
        // Paragraph properties outlive the group only through \par; keep the table state.
        outer.par.intbl = outer.par.intbl || false;
    }

    Doc& d_;
    Para para_;
    Row rowDef_;
    bool nextBorder_ = false;
    std::vector<Cell> rowCells_;
    std::size_t cellIndex_ = 0;
};

// Places paragraphs into a column [left, left + width] starting at y; emits items.
class Layout {
public:
    explicit Layout(const Doc& d) : d_(d) {}

    ui::Font font(const CharFmt& f) const
    {
        ui::Font u;
        auto it = d_.fonts.find(f.font);
        u.Name = it != d_.fonts.end() && !it->second.empty() ? it->second : "Times New Roman";
        u.Size = std::max(1, int(std::lround(f.halfPoints / 2.0)));
        u.Bold = f.bold;
        u.Italic = f.italic;
        u.Underline = f.underline;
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
            enum { Word, Space, Tab, Break } kind;
        };
        std::vector<Piece> pieces;
        for (const Run& r : p.runs)
        {
            if (r.tab) { pieces.push_back({"", r.fmt, Piece::Tab}); continue; }
            if (r.text == "\n") { pieces.push_back({"", r.fmt, Piece::Break}); continue; }
            std::size_t i = 0;
            while (i < r.text.size())
            {
                if (r.text[i] == ' ')
                {
                    pieces.push_back({" ", r.fmt, Piece::Space});
                    ++i;
                    continue;
                }
                std::size_t j = r.text.find(' ', i);
                if (j == std::string::npos) j = r.text.size();
                pieces.push_back({r.text.substr(i, j - i), r.fmt, Piece::Word});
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
        auto finish = [&](bool last) {
            if (cur.height <= 0)
                cur.height = LineHeightMm(font(p.endFmt));
            // Trailing blanks do not count for alignment.
            while (!cur.items.empty() && cur.items.back().text == " ")
                cur.items.pop_back();
            if ((p.fmt.align == 'r' || p.fmt.align == 'c') && !cur.items.empty())
            {
                const double used = cur.items.back().x + cur.items.back().w;
                const double shift = p.fmt.align == 'r' ? right - used : (right - used + (cur.items.front().x - (out.empty() ? li + fi : li))) / 2;
                if (shift > 0)
                    for (PageItem& it : cur.items)
                        it.x += shift;
            }
            (void)last;
            // Merge neighbours of one font into one text item.
            std::vector<PageItem> merged;
            for (PageItem& it : cur.items)
            {
                if (!merged.empty() && merged.back().font == it.font &&
                    std::fabs(merged.back().x + merged.back().w - it.x) < 0.01)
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
            cur.height = std::max(cur.height, LineHeightMm(f));
            if (pc.kind == Piece::Break)
            {
                alignTab();
                finish(false);
                continue;
            }
            if (pc.kind == Piece::Tab)
            {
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
                    finish(false);
                    continue;
                }
                lastTabStop = stop;
                lastTabKind = kind;
                x = kind == 'l' ? stop : x;
                tabStart = cur.items.size();
                continue;
            }
            const double w = TextWidthMm(f, pc.text);
            if (pc.kind == Piece::Word && x + w > right + 0.01 && !cur.items.empty())
            {
                alignTab();
                finish(false);
            }
            if (pc.kind == Piece::Space && cur.items.empty() && !out.empty())
                continue;   // no blank at the start of a wrapped line
            PageItem it;
            it.kind = PageItem::Kind::Text;
            it.x = x;
            it.w = w;
            it.h = LineHeightMm(f);
            it.text = pc.text;
            it.font = f;
            cur.items.push_back(std::move(it));
            x += w;
        }
        alignTab();
        if (!cur.items.empty() || out.empty())
            finish(true);
        return out;
    }

    const Doc& d_;
};

// The paragraph's border lines and shading around its text items (added from firstItem of
// firstPage on), page by page; the shading goes under the text.
void frameParagraph(PageList& pages, std::size_t firstPage, std::size_t firstItem, const ParFmt& f,
                    const ui::Color* shade, double x0, double x1)
{
    for (std::size_t pg = firstPage; pg < pages.Pages.size(); ++pg)
    {
        std::vector<PageItem>& items = pages.Pages[pg].items;
        const std::size_t start = pg == firstPage ? firstItem : 0;
        if (start >= items.size())
            continue;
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
}

}  // namespace

rtfmodel::Doc rtfmodel::Collect(const RtfDocument& doc)
{
    Doc d;
    Collector(d).run(doc.root());
    return d;
}

PageList RenderRtf(const RtfDocument& doc, const std::string& title)
{
    Doc d;
    Collector(d).run(doc.root());
    Layout lay(d);
    PageList pages;
    pages.Title = title;
    double pw = mm(d.paperw), ph = mm(d.paperh);
    if (d.landscape && pw < ph)
        std::swap(pw, ph);
    const double left = mm(d.margl), top = mm(d.margt), bottom = ph - mm(d.margb);
    const double width = std::max(10.0, pw - left - mm(d.margr));
    double y = top;
    auto newPage = [&] {
        Page p;
        p.width = pw;
        p.height = ph;
        pages.Pages.push_back(std::move(p));
        y = top;
    };
    newPage();
    auto place = [&](std::vector<Layout::Line>& lines, double x0) {
        for (Layout::Line& l : lines)
        {
            if (y + l.height > bottom + 0.01 && y > top + 0.01)
                newPage();
            for (PageItem& it : l.items)
            {
                it.x += x0;
                it.y = y + (l.height - it.h);
                it.h = l.height;
                pages.Pages.back().items.push_back(std::move(it));
            }
            y += l.height;
        }
    };
    for (const Block& b : d.blocks)
    {
        if (b.kind == Block::Kind::PageBreak)
        {
            newPage();
            continue;
        }
        if (b.kind == Block::Kind::Para)
        {
            const ParFmt& f = b.para.fmt;
            y += mm(f.sb);
            auto lines = lay.lines(b.para, width);
            const std::size_t firstPage = pages.Pages.size() - 1;
            const std::size_t firstItem = pages.Pages.back().items.size();
            place(lines, left);
            const ui::Color* shade =
                f.shading > 0 && std::size_t(f.shading) < d.colors.size() ? &d.colors[std::size_t(f.shading)] : nullptr;
            if (f.borders || shade)
                frameParagraph(pages, firstPage, firstItem, f, shade, left + mm(f.li) + std::min(0.0, mm(f.fi)) - 1,
                               left + width - mm(f.ri) + 1);
            y += mm(f.sa);
            continue;
        }
        // A table row: its cells side by side; the row moves to the next page whole.
        const Row& r = b.row;
        const double gap = mm(r.gap);
        double cellLeft = mm(r.left);
        struct Laid {
            double x, w;
            std::vector<std::pair<double, Layout::Line>> lines;   // y offset in the cell
            double height = 0;
            bool border;
        };
        std::vector<Laid> cells;
        double rowH = 0;
        for (const Cell& c : r.cells)
        {
            const double cr = std::max(cellLeft + 1, mm(c.right));
            Laid laid{cellLeft, cr - cellLeft, {}, 0, c.border};
            double cy = 0;
            for (const Para& p : c.paras)
            {
                cy += mm(p.fmt.sb);
                for (Layout::Line& l : lay.lines(p, std::max(1.0, laid.w - 2 * gap)))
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
        if (y + rowH > bottom + 0.01 && y > top + 0.01)
            newPage();
        for (Laid& c : cells)
        {
            for (auto& [oy, l] : c.lines)
                for (PageItem& it : l.items)
                {
                    it.x += left + c.x + gap;
                    it.y = y + 0.25 + oy + (l.height - it.h);
                    it.h = l.height;
                    pages.Pages.back().items.push_back(std::move(it));
                }
            if (c.border)
            {
                PageItem fr;
                fr.kind = PageItem::Kind::Rect;
                fr.framed = true;
                fr.penWidth = 0.15;
                fr.x = left + c.x;
                fr.y = y;
                fr.w = c.w;
                fr.h = rowH;
                pages.Pages.back().items.push_back(std::move(fr));
            }
        }
        y += rowH;
    }
    return pages;
}

}  // namespace prn
