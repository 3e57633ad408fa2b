#include "print/RtfModel.h"

#include "print/RtfDocument.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace prn {

namespace {

using namespace rtfmodel;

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
               a.underline == b.underline && a.color == b.color &&
               a.highlight == b.highlight;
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
        else if ((n == "chcbpat" || n == "highlight" || n == "cb") && w.hasParam) s.ch.highlight = std::max(0, p);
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
        else if (n == "trowd") { rowDef_ = Row(); nextSides_ = 0; lastSide_ = 0; }
        else if (n == "trleft") rowDef_.left = clampTw(p);
        else if (n == "trgaph") rowDef_.gap = std::clamp(p, 0, 2000);
        else if (n.rfind("clbrdr", 0) == 0)
        {
            lastSide_ = n == "clbrdrt" ? ParFmt::Top : n == "clbrdrb" ? ParFmt::Bottom : n == "clbrdrl" ? ParFmt::Left
                                                      : n == "clbrdrr" ? ParFmt::Right : 0;
            nextSides_ |= lastSide_;
        }
        else if (n == "brdrnone" && lastSide_)
            nextSides_ &= ~lastSide_;
        else if (n == "cellx")
        {
            Cell c;
            c.right = clampTw(p);
            c.sides = nextSides_;
            c.border = nextSides_ != 0;
            nextSides_ = 0;
            lastSide_ = 0;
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
        pic.source = std::make_shared<const RtfNode>(g);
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
    int nextSides_ = 0;   // of the cell the next \cellx ends
    int lastSide_ = 0;    // the side the last \clbrdr named
    std::vector<Cell> rowCells_;
    std::size_t cellIndex_ = 0;
};

}  // namespace

rtfmodel::Doc rtfmodel::Collect(const RtfDocument& doc)
{
    Doc d;
    Collector(d).run(doc.root());
    return d;
}

}  // namespace prn
