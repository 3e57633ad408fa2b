#include "print/RtfModel.h"

#include "core/Text.h"
#include "print/RtfDocument.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <map>
#include <string>

namespace prn {

namespace {

using namespace rtfmodel;

// Paragraph words the model keeps as they were read (ParFmt::extra).
bool isOtherParWord(const std::string& n)
{
    static const std::array<const char*, 40> words = {
        "sl", "slmult", "keepn", "widctlpar", "nowidctlpar", "hyphpar", "outlinelevel", "noline", "contextualspace",
        "lisa", "lisb", "aspalpha", "aspnum", "faauto", "fahang", "facenter", "faroman", "favar", "fafixed",
        "adjustright", "adjustleft", "rin", "lin", "ls", "ilvl", "sbauto", "saauto", "nosnaplinegrid", "snaptogrid",
        "rtlpar", "ltrpar", "qd", "qt", "qk", "shading", "cfpat", "bgdkhoriz", "bghoriz", "bgvert", "nooverflow"};
    return std::find(words.begin(), words.end(), n) != words.end();
}

// Words of a table row's or cell's definition.
bool isRowDefWord(const std::string& n)
{
    return n.rfind("tr", 0) == 0 || n.rfind("cl", 0) == 0 || n == "cellx" || n.rfind("brdr", 0) == 0 || n == "brsp" ||
           n == "irow" || n == "irowband" || n.rfind("tbl", 0) == 0 || n == "ts" || n == "lastrow" ||
           n == "ltrrow" || n == "rtlrow";
}

// A paragraph's border side.
bool isParSideWord(const std::string& n)
{
    return n == "brdrt" || n == "brdrb" || n == "brdrl" || n == "brdrr" || n == "brdrbtw" || n == "brdrbar" ||
           n == "box";
}

// Words that style a border side after its side word.
bool isBorderStyleWord(const std::string& n)
{
    return (n.rfind("brdr", 0) == 0 && !isParSideWord(n)) || n == "brsp";
}

std::string wordText(const RtfNode& w)
{
    return "\\" + w.word + (w.hasParam ? std::to_string(w.param) : std::string());
}

// Words of the page's size, margins and orientation, for the document or a section.
bool isPageWord(const std::string& n)
{
    static const std::array<const char*, 14> words = {"paperw", "pgwsxn", "paperh", "pghsxn", "margl", "marglsxn",
                                                      "margr", "margrsxn", "margt", "margtsxn", "margb", "margbsxn",
                                                      "landscape", "lndscpsxn"};
    return std::find(words.begin(), words.end(), n) != words.end();
}

int sideIndex(int side) { return side == ParFmt::Top ? 0 : side == ParFmt::Bottom ? 1 : side == ParFmt::Left ? 2 : 3; }

class Collector {
public:
    explicit Collector(Doc& d) : d_(d) {}

    void run(const RtfNode& root)
    {
        if (!root.children.empty() && root.children.front().kind == RtfNode::Kind::Word)
            d_.headerEnd = root.children.front().end;
        State s;
        s.ch.font = -1;
        walk(root, s);
        if (!para_.runs.empty())
            endPara(s, nullptr, root.end ? root.end - 1 : 0);
        d_.bodyEnd = root.end ? root.end - 1 : 0;
    }

private:
    struct State {
        CharFmt ch;
        ParFmt par;
    };

    void fontTable(const RtfNode& g)
    {
        d_.fontTableEnd = g.end ? g.end - 1 : 0;
        auto entry = [this](const RtfNode& e) {
            int n = -1;
            std::string name;
            for (const RtfNode& c : e.children)
            {
                if (c.isWord("f") && c.hasParam)
                    n = c.param;
                else if ((c.isWord("fcharset") && charsetCodePage(c.param) != 0 && charsetCodePage(c.param) != 1250) ||
                         (c.isWord("cpg") && c.param != 1250))
                    d_.cp1250 = false;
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
        d_.colorTableEnd = g.end ? g.end - 1 : 0;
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

    // {\stylesheet{\s1\qc\b Heading;}...}: the paragraph styles with their formatting.
    void styleSheet(const RtfNode& g)
    {
        for (const RtfNode& e : g.children)
        {
            if (e.kind != RtfNode::Kind::Group || e.children.empty() || e.isDestination())
                continue;
            Style st;
            State s;
            s.ch.font = d_.deff;
            std::string name;
            for (const RtfNode& c : e.children)
            {
                if (c.kind == RtfNode::Kind::Text)
                    name += c.text;
                else if (c.kind == RtfNode::Kind::Word)
                {
                    if (c.word == "cs" || c.word == "ds" || c.word == "ts")
                        st.number = -1;   // character, section and table styles are not offered
                    styleWord(c, s);
                }
            }
            if (st.number < 0)
                continue;
            st.number = s.par.style;
            const auto semi = name.find(';');
            if (semi != std::string::npos)
                name.erase(semi);
            st.name = core::Trim(name);
            st.par = s.par;
            st.ch = s.ch;
            d_.styles.push_back(std::move(st));
        }
    }

    // {\*\listtable{\list{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}...}\listidN}}
    void listTable(const RtfNode& g)
    {
        for (const RtfNode& list : g.children)
        {
            if (list.kind != RtfNode::Kind::Group || list.children.empty() || !list.children.front().isWord("list"))
                continue;
            std::vector<ListLevel> levels;
            int id = 0;
            for (const RtfNode& c : list.children)
            {
                if (c.isWord("listid"))
                    id = c.param;
                if (c.kind != RtfNode::Kind::Group || c.children.empty() || !c.children.front().isWord("listlevel"))
                    continue;
                ListLevel l;
                for (const RtfNode& w : c.children)
                {
                    if (w.isWord("levelnfc") || w.isWord("levelnfcn"))
                        l.nfc = w.param;
                    else if (w.isWord("levelstartat"))
                        l.start = w.param;
                    else if (w.kind == RtfNode::Kind::Group && !w.children.empty() && w.children.front().isWord("leveltext"))
                    {
                        std::string t;
                        plainText(w, t);
                        l.text.clear();
                        for (std::size_t i = 0; i < t.size();)
                            l.text += core::utf8Next(t, i);
                    }
                }
                levels.push_back(std::move(l));
            }
            lists_[id] = std::move(levels);
        }
    }

    void listOverrides(const RtfNode& g)
    {
        for (const RtfNode& o : g.children)
        {
            int id = 0, ls = 0;
            for (const RtfNode& w : o.children)
                if (w.isWord("listid"))
                    id = w.param;
                else if (w.isWord("ls"))
                    ls = w.param;
            if (ls > 0)
                overrides_[ls] = id;
        }
    }

    static int wordParam(const std::string& words, const std::string& word)
    {
        for (std::size_t at = words.find(word); at != std::string::npos; at = words.find(word, at + 1))
        {
            std::size_t i = at + word.size();
            if (i >= words.size() || !std::isdigit(static_cast<unsigned char>(words[i])))
                continue;
            int v = 0;
            for (; i < words.size() && std::isdigit(static_cast<unsigned char>(words[i])) && v < 100000; ++i)
                v = v * 10 + (words[i] - '0');
            return v;
        }
        return -1;
    }

    static std::string roman(int n, bool upper)
    {
        static const std::pair<int, const char*> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                            {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                                            {5, "v"},    {4, "iv"},   {1, "i"}};
        std::string out;
        for (const auto& [v, r] : parts)
            for (; n >= v; n -= v)
                out += r;
        if (upper)
            for (char& c : out)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        return out;
    }

    static std::string numberText(int n, int nfc)
    {
        switch (nfc)
        {
        case 1: return roman(n, true);
        case 2: return roman(n, false);
        case 3:
        case 4: {
            std::string out;
            for (int k = n; k > 0; k = (k - 1) / 26)
                out.insert(out.begin(), char((nfc == 3 ? 'A' : 'a') + (k - 1) % 26));
            return out;
        }
        default: return std::to_string(n);
        }
    }

    // A list paragraph (\ls, \ilvl) counts in its list; without the writer's own mark
    // (\listtext) it gets the one its level's text makes, and a tab after it.
    void listMark(const ParFmt& f, const CharFmt& ch)
    {
        const int ls = wordParam(f.extra, "\\ls");
        if (ls <= 0)
            return;
        const int level = std::clamp(wordParam(f.extra, "\\ilvl"), 0, 8);
        const auto list = overrides_.find(ls);
        const auto levels = list == overrides_.end() ? lists_.end() : lists_.find(list->second);
        if (levels == lists_.end() || std::size_t(level) >= levels->second.size())
            return;
        auto [counts, fresh] = listCounts_.try_emplace(ls);
        if (fresh)
            counts->second.fill(0);
        std::array<int, 9>& n = counts->second;
        const auto& lv = levels->second;
        n[std::size_t(level)] = n[std::size_t(level)] == 0 ? lv[std::size_t(level)].start : n[std::size_t(level)] + 1;
        for (std::size_t k = std::size_t(level) + 1; k < n.size(); ++k)
            n[k] = 0;
        if (listRuns_ > 0)
            return;
        const ListLevel& l = lv[std::size_t(level)];
        if (l.nfc == 255 || l.text.empty())
            return;
        std::string mark;
        const std::size_t len = std::min<std::size_t>(l.text[0], l.text.size() - 1);
        for (std::size_t i = 1; i <= len; ++i)
        {
            const char32_t c = l.text[i];
            if (c < 9)
            {
                const std::size_t k = c;
                const int shown = n[k] > 0 ? n[k] : k < lv.size() ? lv[k].start : 1;
                mark += numberText(shown, k < lv.size() ? lv[k].nfc : 0);
            }
            else
                core::utf8Append(mark, c);
        }
        // Written as text already (the editor's own marks are text): not again.
        if (para_.runs.size() >= 2 && para_.runs[1].tab && core::Trim(para_.runs[0].text) == mark)
            return;
        CharFmt look = para_.runs.empty() ? ch : para_.runs.front().fmt;
        std::vector<Run> runs{Run{mark, look, false, -1, 0, {}}, Run{"", look, true, -1, 0, {}}};
        for (Run& r : runs)
            r.fieldResult = -1;
        para_.runs.insert(para_.runs.begin(), runs.begin(), runs.end());
    }

    void endPara(State& s, const RtfNode* mark, std::uint32_t virtualAt)
    {
        listMark(s.par, s.ch);
        para_.fmt = s.par;
        para_.endFmt = s.ch;
        if (mark)
        {
            para_.mark = {mark->at, mark->end};
            para_.markWord = mark->word;
        }
        else
            para_.mark = {virtualAt, virtualAt};
        if (s.par.intbl)
        {
            if (rowCells_.size() <= cellIndex_)
                rowCells_.resize(cellIndex_ + 1);
            rowCells_[cellIndex_].paras.push_back(std::move(para_));
        }
        else
        {
            Block b{Block::Kind::Para, std::move(para_), {}, {}};
            out_->push_back(std::move(b));
        }
        para_ = Para();
        listRuns_ = 0;
    }

    // Text of a node; spans: two per code point (kept source) or none.
    void text(const std::string& t, const std::vector<std::uint32_t>* spans, State& s)
    {
        if (!spans || spans->size() < 2)
        {
            // a line break ends a piece; the rest joins the run before when it looks alike
            std::size_t from = 0;
            for (;;)
            {
                const std::size_t nl = t.find('\n', from);
                const std::string piece = t.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
                if (!piece.empty())
                    addText(piece, s, nullptr);
                if (nl == std::string::npos)
                    break;
                pushRun(Run{"\n", s.ch, false, -1, 0, {}});
                from = nl + 1;
            }
            return;
        }
        std::size_t i = 0, k = 0;
        while (i < t.size())
        {
            const std::size_t from = i;
            core::utf8Next(t, i);
            const Span sp = k + 1 < spans->size() ? Span{(*spans)[k], (*spans)[k + 1]} : Span{};
            k += 2;
            if (t[from] == '\n')
                pushRun(Run{"\n", s.ch, false, -1, 0, {sp}});
            else
                addText(t.substr(from, i - from), s, &sp);
        }
    }

    void addText(const std::string& piece, State& s, const Span* sp)
    {
        Run* last = para_.runs.empty() ? nullptr : &para_.runs.back();
        if (last && !last->tab && last->text != "\n" && last->picture < 0 && !last->field &&
            last->fieldResult == curField_ && sameFmt(last->fmt, s.ch))
            last->text += piece;
        else
        {
            pushRun(Run{piece, s.ch, false, -1, 0, {}});
            last = &para_.runs.back();
        }
        if (sp)
            last->spans.push_back(*sp);
    }

    void pushRun(Run r)
    {
        r.fieldResult = curField_;
        para_.runs.push_back(std::move(r));
    }

    // Words that stand for a character.
    static const char* symbolOf(const std::string& n)
    {
        static const std::pair<const char*, const char*> symbols[] = {
            {"bullet", "\u2022"}, {"endash", "\u2013"}, {"emdash", "\u2014"}, {"lquote", "\u2018"},
            {"rquote", "\u2019"}, {"ldblquote", "\u201C"}, {"rdblquote", "\u201D"}, {"emspace", "\u2003"},
            {"enspace", "\u2002"}};
        for (const auto& [word, ch] : symbols)
            if (n == word)
                return ch;
        return nullptr;
    }

    static bool sameFmt(const CharFmt& a, const CharFmt& b)
    {
        return a.font == b.font && a.halfPoints == b.halfPoints && a.bold == b.bold && a.italic == b.italic &&
               a.underline == b.underline && a.color == b.color && a.highlight == b.highlight &&
               a.strike == b.strike && a.vpos == b.vpos && a.protect == b.protect;
    }

    // Character and paragraph words; true when the word was one of them.
    bool styleWord(const RtfNode& w, State& s)
    {
        const std::string& n = w.word;
        const int p = w.param;
        const bool on = !w.hasParam || p != 0;
        if (n == "plain") { s.ch = CharFmt(); s.ch.font = d_.deff; }
        else if (n == "f" && w.hasParam) s.ch.font = p;
        else if (n == "fs" && w.hasParam) s.ch.halfPoints = std::clamp(p, 2, 3276);
        else if (n == "b") s.ch.bold = on;
        else if (n == "i") s.ch.italic = on;
        else if (n == "ul") s.ch.underline = on;
        else if (n == "ulnone") s.ch.underline = false;
        else if (n == "cf" && w.hasParam) s.ch.color = p;
        else if ((n == "chcbpat" || n == "highlight" || n == "cb") && w.hasParam) s.ch.highlight = std::max(0, p);
        else if (n == "strike" || n == "striked") s.ch.strike = on;
        else if (n == "super") s.ch.vpos = 'u';
        else if (n == "sub") s.ch.vpos = 'd';
        // raised or lowered by half points, as LibreOffice writes super- and subscript
        else if (n == "up") s.ch.vpos = w.hasParam && p == 0 ? 0 : 'u';
        else if (n == "dn") s.ch.vpos = w.hasParam && p == 0 ? 0 : 'd';
        else if (n == "nosupersub") s.ch.vpos = 0;
        else if (n == "protect") s.ch.protect = on;
        else
            return parWord(w, s);
        return true;
    }

    bool parWord(const RtfNode& w, State& s)
    {
        const std::string& n = w.word;
        const int p = w.param;
        const bool on = !w.hasParam || p != 0;
        ParFmt& f = s.par;
        if (n == "pard") { f = ParFmt(); lastParSide_ = -1; }
        else if (n == "ql") f.align = 'l';
        else if (n == "qr") f.align = 'r';
        else if (n == "qc") f.align = 'c';
        else if (n == "qj") f.align = 'j';
        else if (n == "li") f.li = clampTw(p);
        else if (n == "ri") f.ri = clampTw(p);
        else if (n == "fi") f.fi = clampTw(p);
        else if (n == "sb") f.sb = clampTw(p);
        else if (n == "sa") f.sa = clampTw(p);
        else if (n == "tqr") f.nextTabKind = 'r';
        else if (n == "tqc") f.nextTabKind = 'c';
        else if (n == "tqdec") f.nextTabKind = 'd';
        else if (n == "tldot" || n == "tlhyph" || n == "tlul" || n == "tlth" || n == "tleq")
            nextLeader_ = n == "tldot" ? 'd' : n == "tlhyph" ? 'h' : n == "tlul" ? 'u' : n == "tlth" ? 't' : 'e';
        else if (n == "tx" && w.hasParam)
        {
            f.tabs.push_back(Tab{clampTw(p), f.nextTabKind, nextLeader_});
            f.nextTabKind = 'l';
            nextLeader_ = 0;
            std::stable_sort(f.tabs.begin(), f.tabs.end(), [](const Tab& a, const Tab& b) { return a.pos < b.pos; });
        }
        else if (n == "intbl") f.intbl = true;
        else if (n == "pagebb") f.pagebb = on;
        else if (n == "keep") f.keep = on;
        else if (n == "s" && w.hasParam) f.style = p;
        else if (n == "box")
        {
            f.borders = ParFmt::Top | ParFmt::Bottom | ParFmt::Left | ParFmt::Right;
            lastParSide_ = 4;   // the style words after \box style all four
            for (std::string& sw : f.sideWords)
                sw.clear();
        }
        else if (n == "brdrt" || n == "brdrb" || n == "brdrl" || n == "brdrr")
        {
            const int side = n == "brdrt" ? ParFmt::Top : n == "brdrb" ? ParFmt::Bottom : n == "brdrl" ? ParFmt::Left
                                                                                         : ParFmt::Right;
            f.borders |= side;
            lastParSide_ = sideIndex(side);
            f.sideWords[lastParSide_].clear();
        }
        else if (n == "brdrbtw" || n == "brdrbar")
        {
            f.extra += wordText(w);
            lastParSide_ = -1;
        }
        else if (lastParSide_ >= 0 && isBorderStyleWord(n))
        {
            if (lastParSide_ == 4)
                for (std::string& sw : f.sideWords)
                    sw += wordText(w);
            else
                f.sideWords[lastParSide_] += wordText(w);
        }
        else if (n == "cbpat" && w.hasParam) f.shading = std::max(0, p);
        else if (isOtherParWord(n)) f.extra += wordText(w);
        else
            return false;
        if (!isParSideWord(n) && !isBorderStyleWord(n))
            lastParSide_ = -1;
        borderOwner_ = lastParSide_ >= 0 ? 'p' : borderOwner_;
        if (para_.runs.size() > listRuns_ && n != "intbl")
            para_.late = true;
        return true;
    }

    void rowDefWord(const RtfNode& w)
    {
        const std::string& n = w.word;
        const int p = w.param;
        Row& r = rowDef_;
        if (n == "trowd")
        {
            r = Row();
            nextSides_ = 0;
            lastSide_ = 0;
            cellExtra_.clear();
            for (std::string& sw : cellSideWords_)
                sw.clear();
            rowDefs_.push_back({w.at, w.end});
        }
        else if (n == "trleft") r.left = clampTw(p);
        else if (n == "trgaph") r.gap = std::clamp(p, 0, 2000);
        else if (n.rfind("clbrdr", 0) == 0)
        {
            borderOwner_ = 'c';
            lastSide_ = n == "clbrdrt" ? ParFmt::Top : n == "clbrdrb" ? ParFmt::Bottom : n == "clbrdrl" ? ParFmt::Left
                                                        : n == "clbrdrr" ? ParFmt::Right : 0;
            nextSides_ |= lastSide_;
            if (lastSide_)
                cellSideWords_[sideIndex(lastSide_)].clear();
        }
        else if (n == "brdrnone" && lastSide_)
            nextSides_ &= ~lastSide_;
        else if (lastSide_ && isBorderStyleWord(n))
            cellSideWords_[sideIndex(lastSide_)] += wordText(w);
        else if (n == "cellx")
        {
            Cell c;
            c.right = clampTw(p);
            c.sides = nextSides_;
            c.border = nextSides_ != 0;
            c.extra = std::move(cellExtra_);
            for (int i = 0; i < 4; ++i)
                c.sideWords[i] = std::move(cellSideWords_[i]);
            cellExtra_.clear();
            for (std::string& sw : cellSideWords_)
                sw.clear();
            nextSides_ = 0;
            lastSide_ = 0;
            r.cells.push_back(std::move(c));
        }
        else if (n.rfind("cl", 0) == 0)
        {
            cellExtra_ += wordText(w);
            lastSide_ = 0;
        }
        else if (!isBorderStyleWord(n))
            r.extra += wordText(w);
        if (!rowDefs_.empty() && defOpen_ && w.end)
            rowDefs_.back().end = std::max(rowDefs_.back().end, w.end);
    }

    void word(const RtfNode& w, State& s)
    {
        const std::string& n = w.word;
        const int p = w.param;
        const bool on = !w.hasParam || p != 0;
        if (n == "trowd")
            defOpen_ = true;
        if (isBorderStyleWord(n) ? borderOwner_ == 'c' : isRowDefWord(n) && !isParSideWord(n))
        {
            rowDefWord(w);
            return;
        }
        defOpen_ = false;
        if (isParSideWord(n))
            borderOwner_ = 'p';
        if (n == "par") endPara(s, &w, w.at);
        // A nested table's cell: its paragraphs stand in the outer cell one after another.
        else if (n == "nestcell") endPara(s, &w, w.at);
        else if (n == "line") pushRun(Run{"\n", s.ch, false, -1, 0, {{w.at, w.end}}});
        else if (n == "tab") pushRun(Run{"", s.ch, true, -1, 0, {{w.at, w.end}}});
        else if (const char* sym = symbolOf(n))
        {
            const std::vector<std::uint32_t> at{w.at, w.end};
            text(sym, d_.hasSpans ? &at : nullptr, s);
        }
        else if (n == "page")
        {
            if (!para_.runs.empty())
                endPara(s, nullptr, w.at);
            Block b{Block::Kind::PageBreak, {}, {}, {w.at, w.end}};
            out_->push_back(std::move(b));
        }
        else if (n == "cell")
        {
            s.par.intbl = true;
            if (!para_.runs.empty() || rowCells_.size() <= cellIndex_)
                endPara(s, &w, w.at);
            if (rowCells_.size() <= cellIndex_)
                rowCells_.resize(cellIndex_ + 1);
            rowCells_[cellIndex_].mark = {w.at, w.end};
            ++cellIndex_;
        }
        else if (n == "row")
        {
            Row r = rowDef_;
            for (std::size_t i = 0; i < r.cells.size() && i < rowCells_.size(); ++i)
            {
                r.cells[i].paras = std::move(rowCells_[i].paras);
                r.cells[i].mark = rowCells_[i].mark;
            }
            r.defs = std::move(rowDefs_);
            r.mark = {w.at, w.end};
            if (!r.cells.empty())
                out_->push_back(Block{Block::Kind::Row, {}, std::move(r), {}});
            rowCells_.clear();
            rowDefs_.clear();
            cellIndex_ = 0;
        }
        else if (styleWord(w, s)) {}
        else if (n == "deff" && w.hasParam) d_.deff = p;
        else if (n == "ansicpg" && p != 1250) d_.cp1250 = false;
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
        if (isPageWord(n) && w.end > w.at && depth_ == 0)
            d_.pageWords.emplace_back(n, Span{w.at, w.end});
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
        std::vector<Span> savedDefs = std::move(rowDefs_);
        std::vector<Block>* savedOut = out_;
        para_ = Para();
        rowCells_.clear();
        rowDefs_.clear();
        cellIndex_ = 0;
        std::vector<Block>& blocks = d_.stories[name];
        blocks.clear();   // a later section's header replaces the earlier one
        out_ = &blocks;
        State inner = s;
        inner.par = ParFmt();
        walk(g, inner);
        const std::uint32_t end = g.end ? g.end - 1 : 0;
        if (!para_.runs.empty())
            endPara(inner, nullptr, end);
        d_.storyEnd[name] = end;
        out_ = savedOut;
        para_ = std::move(savedPara);
        rowCells_ = std::move(savedCells);
        rowDefs_ = std::move(savedDefs);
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

    // {\pict ...}: the blip's kind, sizes and data (hexadecimal or \bin). `whole` is the
    // group written back for it (Word's {\*\shppict{\pict ...}} is one picture).
    void picture(const RtfNode& g, State& s, const RtfNode& whole)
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
        if (d_.hasSpans)
            r.spans.push_back({whole.at, whole.end});
        pushRun(std::move(r));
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
            {
                const int outer = curField_;
                d_.fieldResults.push_back({{g.at, g.end}, s.ch});
                curField_ = int(d_.fieldResults.size()) - 1;
                walk(*result, s);
                curField_ = outer;
            }
            return;
        }
        std::string shown;
        if (result)
            plainText(*result, shown);
        Run r{shown, s.ch, false, -1, kind, {}};
        if (d_.hasSpans)
            r.spans.push_back({g.at, g.end});
        pushRun(std::move(r));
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
            if (c.kind != RtfNode::Kind::Word)
                defOpen_ = false;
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
                else if (f.isWord("stylesheet"))
                    styleSheet(c);
                else if (second && f.kind == RtfNode::Kind::Symbol && f.word == "*" && second->isWord("listtable"))
                    listTable(c);
                else if (f.isWord("listoverridetable") ||
                         (second && f.kind == RtfNode::Kind::Symbol && f.word == "*" && second->isWord("listoverridetable")))
                    listOverrides(c);
                else if (f.isWord("pict"))
                    picture(c, s, c);
                else if (f.isWord("field"))
                    field(c, s);
                else if (f.kind == RtfNode::Kind::Symbol && f.word == "*" && second && second->isWord("shppict"))
                {
                    // Word's picture; \nonshppict next to it is the same picture again
                    for (const RtfNode& k : c.children)
                        if (k.kind == RtfNode::Kind::Group && !k.children.empty() && k.children.front().isWord("pict"))
                            picture(k, s, c);
                }
                else if ((f.isWord("listtext") || f.isWord("pntext")) && para_.runs.size() == listRuns_)
                {
                    // A list's number or bullet as the program that wrote it shows it.
                    walk(c, s);
                    listRuns_ = para_.runs.size();
                }
                else if (f.isWord("nonesttables"))
                    break;   // the nested tables' stand-in for readers that do not read them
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
                {
                    const std::vector<std::uint32_t> at{c.at, c.end};
                    text("-", d_.hasSpans ? &at : nullptr, s);
                }
                break;
            case RtfNode::Kind::Text:
                text(c.text, d_.hasSpans ? &c.spans : nullptr, s);
                break;
            case RtfNode::Kind::Binary:
                break;
            }
            if (&g == root_ && !headerDone_)
            {
                // The header tables end where the body's first paragraph or text begins.
                if (c.kind == RtfNode::Kind::Group && (c.isDestination() || c.children.empty() ||
                                                       c.children.front().isWord("fonttbl") ||
                                                       c.children.front().isWord("colortbl")))
                    d_.headerEnd = c.end;
                else if (c.kind == RtfNode::Kind::Group || c.kind == RtfNode::Kind::Text)
                    headerDone_ = true;
            }
        }
        defOpen_ = false;
    }

public:
    void setRoot(const RtfNode* r) { root_ = r; }

private:
    Doc& d_;
    std::vector<Block>* out_ = &d_.blocks;
    const RtfNode* root_ = nullptr;
    bool headerDone_ = false;
    int depth_ = 0;   // inside a header or footer
    Para para_;
    Row rowDef_;
    std::vector<Span> rowDefs_;   // the definitions of the row being read
    bool defOpen_ = false;        // the last node read was a row definition's word
    int nextSides_ = 0;   // of the cell the next \cellx ends
    int lastSide_ = 0;    // the side the last \clbrdr named
    std::string cellExtra_, cellSideWords_[4];
    int lastParSide_ = -1;   // the paragraph border side the style words go to (4: all)
    char borderOwner_ = 0;   // whose side the border style words style: 'p' paragraph, 'c' cell
    char nextLeader_ = 0;
    std::vector<Cell> rowCells_;
    std::size_t cellIndex_ = 0;
    int curField_ = -1;   // the field whose result is being read
    std::size_t listRuns_ = 0;   // the runs of a list's number or bullet starting the paragraph
    // The list table: each list's levels by \listid, the lists by \ls, and the numbers each
    // \ls has reached at each level.
    struct ListLevel {
        int nfc = 0, start = 1;
        std::u32string text;   // \leveltext: its length first, level numbers as 0..8
    };
    std::map<int, std::vector<ListLevel>> lists_;
    std::map<int, int> overrides_;
    std::map<int, std::array<int, 9>> listCounts_;
};

}  // namespace

rtfmodel::Doc rtfmodel::Collect(const RtfDocument& doc)
{
    Doc d;
    d.hasSpans = !doc.source().empty();
    Collector c(d);
    c.setRoot(&doc.root());
    c.run(doc.root());
    return d;
}

}  // namespace prn
