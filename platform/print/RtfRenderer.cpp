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
            out_->push_back(std::move(b));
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
                    para_.runs.back().picture < 0 && !para_.runs.back().field && sameFmt(para_.runs.back().fmt, s.ch))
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
            out_->push_back(Block{Block::Kind::PageBreak, {}, {}});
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
        else if (n == "pagebb") s.par.pagebb = on;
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
                out_->push_back(Block{Block::Kind::Row, {}, std::move(r)});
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
        else if (n == "titlepg") d_.titlepg = on;
        else if (n == "facingp") d_.facingp = on;
        else if (n == "headery" && w.hasParam) d_.headery = std::clamp(p, 0, 20000);
        else if (n == "footery" && w.hasParam) d_.footery = std::clamp(p, 0, 20000);
    }

    static bool isStory(const std::string& w)
    {
        static const char* const names[] = {"header", "headerl", "headerr", "headerf",
                                            "footer", "footerl", "footerr", "footerf"};
        return std::find(std::begin(names), std::end(names), w) != std::end(names);
    }

    // A header or footer: its paragraphs go to their own list; the body's paragraph in
    // progress waits.
    void story(const RtfNode& g, const std::string& name, State& s)
    {
        Para savedPara = std::move(para_);
        std::vector<Cell> savedCells = std::move(rowCells_);
        const std::size_t savedIndex = cellIndex_;
        Row savedRow = rowDef_;
        std::vector<Block>* savedOut = out_;
        para_ = Para();
        rowCells_.clear();
        cellIndex_ = 0;
        std::vector<Block>& blocks = d_.stories[name];
        blocks.clear();   // a later section's header replaces the earlier one
        out_ = &blocks;
        State inner = s;
        inner.par = ParFmt();
        walk(g, inner);
        if (!para_.runs.empty())
            endPara(inner);
        out_ = savedOut;
        para_ = std::move(savedPara);
        rowCells_ = std::move(savedCells);
        cellIndex_ = savedIndex;
        rowDef_ = std::move(savedRow);
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // {\pict ...}: the blip's kind, sizes and data (hexadecimal or \bin).
    void picture(const RtfNode& g, State& s)
    {
        Picture pic;
        long long picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
        std::string hex, bytes;
        for (const RtfNode& c : g.children)
        {
            if (c.kind == RtfNode::Kind::Word)
            {
                const long long v = c.hasParam ? c.param : 0;
                if (c.word == "pngblip") pic.format = Picture::Format::Png;
                else if (c.word == "jpegblip") pic.format = Picture::Format::Jpeg;
                else if (c.word == "picw") picw = v;
                else if (c.word == "pich") pich = v;
                else if (c.word == "picwgoal") goalw = v;
                else if (c.word == "pichgoal") goalh = v;
                else if (c.word == "picscalex" && v > 0) scalex = v;
                else if (c.word == "picscaley" && v > 0) scaley = v;
            }
            else if (c.kind == RtfNode::Kind::Text)
                hex += c.text;
            else if (c.kind == RtfNode::Kind::Binary)
                bytes += c.text;
        }
        const bool blip = pic.format != Picture::Format::Other;
        if (blip)
        {
            if (bytes.empty())
            {
                bytes.reserve(hex.size() / 2);
                int high = -1;
                for (char ch : hex)
                {
                    const int d = hexDigit(ch);
                    if (d < 0)
                        continue;
                    if (high < 0)
                        high = d;
                    else
                    {
                        bytes += char(high * 16 + d);
                        high = -1;
                    }
                }
            }
            pic.data = std::make_shared<const std::string>(std::move(bytes));
        }
        // The goal sizes are twips; without them a blip's picw/pich are pixels (96 per
        // inch) and a metafile's hundredths of a millimetre.
        const double w = goalw > 0 ? mm(double(goalw)) : blip ? double(picw) * 25.4 / 96 : double(picw) / 100.0;
        const double h = goalh > 0 ? mm(double(goalh)) : blip ? double(pich) * 25.4 / 96 : double(pich) / 100.0;
        pic.width = std::clamp(w * double(scalex) / 100.0, 0.0, 2000.0);
        pic.height = std::clamp(h * double(scaley) / 100.0, 0.0, 2000.0);
        if (!(pic.width >= 0.1 && pic.height >= 0.1))
            return;
        d_.pictures.push_back(std::move(pic));
        Run r;
        r.fmt = s.ch;
        r.picture = int(d_.pictures.size()) - 1;
        para_.runs.push_back(std::move(r));
    }

    // {\field{\*\fldinst PAGE}{\fldrslt 1}}: page numbers become fields the layout fills;
    // any other field shows its result.
    void field(const RtfNode& g, State& s)
    {
        std::string inst;
        const RtfNode* result = nullptr;
        for (const RtfNode& c : g.children)
        {
            if (c.kind != RtfNode::Kind::Group || c.children.empty())
                continue;
            const bool instGroup = std::any_of(c.children.begin(), c.children.begin() + std::min<std::size_t>(2, c.children.size()),
                                               [](const RtfNode& w) { return w.isWord("fldinst"); });
            if (instGroup)
                plainText(c, inst);
            else if (c.children.front().isWord("fldrslt"))
                result = &c;
        }
        std::string kw;
        for (char ch : inst)
        {
            if (ch == ' ' || ch == '\t' || ch == '\\')
            {
                if (!kw.empty())
                    break;
                continue;
            }
            kw += char(std::toupper(static_cast<unsigned char>(ch)));
        }
        const char kind = kw == "PAGE" ? 'p' : kw == "NUMPAGES" || kw == "SECTIONPAGES" ? 'n' : 0;
        if (!kind)
        {
            if (result)
                walk(*result, s);
            return;
        }
        std::string shown;
        if (result)
            plainText(*result, shown);
        Run r{shown, s.ch, false};
        r.field = kind;
        para_.runs.push_back(std::move(r));
    }

    static void plainText(const RtfNode& g, std::string& out)
    {
        for (const RtfNode& c : g.children)
            if (c.kind == RtfNode::Kind::Text)
                out += c.text;
            else if (c.kind == RtfNode::Kind::Group)
                plainText(c, out);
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
                const RtfNode* second = c.children.size() > 1 ? &c.children[1] : nullptr;
                if (f.isWord("fonttbl"))
                    fontTable(c);
                else if (f.isWord("colortbl"))
                    colorTable(c);
                else if (f.isWord("pict"))
                    picture(c, s);
                else if (f.isWord("field"))
                    field(c, s);
                else if (f.kind == RtfNode::Kind::Symbol && f.word == "*" && second && second->isWord("shppict"))
                    walk(c, s);   // Word's picture; \nonshppict next to it is the same picture again
                else if (f.kind == RtfNode::Kind::Word && isStory(f.word) && depth_ == 0)
                {
                    ++depth_;
                    story(c, f.word, s);
                    --depth_;
                }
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
    std::vector<Block>* out_ = &d_.blocks;
    int depth_ = 0;   // inside a header or footer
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

    // The numbers page fields show; 0: their last result as the document holds it.
    int pageNo = 0, pageCount = 0;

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
            if (c.border)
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
