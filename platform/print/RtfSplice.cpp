#include "print/RtfSplice.h"

#include "core/CodePage.h"
#include "core/Text.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

namespace prn::rtfsplice {

namespace {

using namespace rtfmodel;
using Kind = Unit::Kind;

std::optional<ui::Color> colorAt(const Doc& d, int i)
{
    if (i > 0 && std::size_t(i) < d.colors.size())
        return d.colors[std::size_t(i)];
    return std::nullopt;
}

bool isMark(Kind k) { return k == Kind::ParEnd || k == Kind::CellEnd; }
bool isInline(Kind k) { return k == Kind::Char || k == Kind::Picture || k == Kind::Field; }

// A unit of the document read, with where it stands in the bytes and the state around it.
struct Src {
    Unit u;
    Span del, del2;            // the bytes it takes (a cell end may take a \par and a \cell)
    Span mark;                 // a paragraph end's own word; empty when it has none
    std::string markWord;      // "par", "cell", "page"; empty when it has none
    CharFmt ctx;               // the character state at it
    const Para* para = nullptr;   // the paragraph whose state is in effect at it
    const Row* row = nullptr;     // RowEnd: its row
    int rowFirst = -1;            // RowEnd: the index of its row's first unit
    int field = -1;               // a character of a field's shown result (Doc::fieldResults)
};

class Flattener {
public:
    Flattener(const Doc& d, std::vector<Src>& out) : d_(d), out_(out) {}

    void blocks(const std::vector<Block>& list)
    {
        for (const Block& b : list)
        {
            switch (b.kind)
            {
            case Block::Kind::Para:
                para(b.para, Kind::ParEnd, nullptr, false);
                break;
            case Block::Kind::Row:
                row(b.row);
                break;
            case Block::Kind::PageBreak: {
                Src s;
                s.u.kind = Kind::PageBreak;
                s.del = b.span;
                if (!out_.empty())
                {
                    s.ctx = out_.back().ctx;
                    s.para = out_.back().para;
                }
                else
                    s.ctx.font = d_.deff;
                out_.push_back(std::move(s));
                break;
            }
            }
        }
    }

private:
    void para(const Para& p, Kind end, const Cell* cell, bool inCell)
    {
        const std::size_t first = out_.size();
        for (const Run& r : p.runs)
        {
            Src s;
            s.u.look = lookOf(d_, r.fmt);
            s.u.cell = inCell;
            s.ctx = r.fmt;
            s.para = &p;
            s.field = r.fieldResult;
            const Span sp = r.spans.empty() ? Span{} : r.spans.front();
            if (r.picture >= 0)
            {
                s.u.kind = Kind::Picture;
                s.u.id = r.picture;
                s.del = sp;
                out_.push_back(std::move(s));
            }
            else if (r.field)
            {
                s.u.kind = Kind::Field;
                s.u.id = sp.at ? (long long)sp.at : -2 - (long long)out_.size();
                s.del = sp;
                out_.push_back(std::move(s));
            }
            else if (r.tab || r.text == "\n")
            {
                s.u.ch = r.tab ? U'\t' : U'\n';
                s.del = sp;
                out_.push_back(std::move(s));
            }
            else
            {
                std::size_t i = 0, k = 0;
                while (i < r.text.size())
                {
                    Src c = s;
                    c.u.ch = core::utf8Next(r.text, i);
                    c.del = k < r.spans.size() ? r.spans[k] : Span{};
                    ++k;
                    out_.push_back(std::move(c));
                }
            }
        }
        Src m;
        m.u.kind = end;
        m.u.cell = inCell;
        m.u.par = lookOf(d_, p.fmt);
        m.u.look = lookOf(d_, p.endFmt);
        m.u.empty = out_.size() == first;
        m.ctx = p.endFmt;
        m.para = &p;
        m.mark = p.mark;
        m.markWord = p.markWord;
        m.del = p.markWord.empty() ? Span{} : p.mark;
        if (cell && cell->mark.end && cell->mark.at != p.mark.at)
        {
            // the paragraph ended with \par and the cell with its \cell
            if (m.markWord.empty())
            {
                m.mark = cell->mark;
                m.markWord = "cell";
                m.del = cell->mark;
            }
            else
                m.del2 = cell->mark;
        }
        out_.push_back(std::move(m));
    }

    void row(const Row& r)
    {
        const int first = int(out_.size());
        for (const Cell& c : r.cells)
        {
            if (c.paras.empty())
            {
                // a cell the row defines but no \cell ends: its end would go before \row
                Src m;
                m.u.kind = Kind::CellEnd;
                m.u.cell = true;
                m.u.empty = true;
                m.u.par.intbl = true;
                m.u.look = lookOf(d_, out_.empty() ? CharFmt() : out_.back().ctx);
                m.ctx = out_.empty() ? CharFmt() : out_.back().ctx;
                m.para = out_.empty() ? nullptr : out_.back().para;
                m.mark = {r.mark.at, r.mark.at};
                out_.push_back(std::move(m));
                continue;
            }
            for (std::size_t i = 0; i < c.paras.size(); ++i)
            {
                const bool last = i + 1 == c.paras.size();
                para(c.paras[i], last ? Kind::CellEnd : Kind::ParEnd, last ? &c : nullptr, true);
            }
        }
        Src e;
        e.u.kind = Kind::RowEnd;
        e.u.cell = true;
        e.u.row = lookOf(r);
        e.del = r.mark;
        e.row = &r;
        e.rowFirst = first;
        if (!out_.empty() && int(out_.size()) > first)
        {
            e.ctx = out_.back().ctx;
            e.para = out_.back().para;
        }
        out_.push_back(std::move(e));
    }

    const Doc& d_;
    std::vector<Src>& out_;
};

using SrcStories = std::vector<std::pair<std::string, std::vector<Src>>>;

SrcStories flatten(const Doc& d)
{
    SrcStories out;
    out.emplace_back("", std::vector<Src>());
    Flattener(d, out.back().second).blocks(d.blocks);
    for (const auto& [name, blocks] : d.stories)
    {
        out.emplace_back(name, std::vector<Src>());
        Flattener(d, out.back().second).blocks(blocks);
    }
    return out;
}

// ---------------------------------------------------------------- the difference

// Units the editor shows alike; a mark's and a row's look are compared after.
bool sameKey(const Unit& a, const Unit& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind)
    {
    case Kind::Char: return a.ch == b.ch && a.look == b.look;
    case Kind::Picture: return a.id >= 0 && a.id == b.id;
    case Kind::Field: return a.id == b.id;
    default: return true;
    }
}

using Pairs = std::vector<std::pair<int, int>>;

// Myers' difference of a[0..n) and b[0..m): the pairs of equal elements kept, or nothing
// when more than maxD changes are needed.
std::optional<Pairs> myers(int n, int m, const std::function<bool(int, int)>& eq, int maxD)
{
    const int limit = std::min(n + m, maxD);
    const int off = limit + 1;
    std::vector<int> v(std::size_t(2 * limit + 3), 0);
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= limit; ++d)
    {
        trace.emplace_back(v.begin() + (off - d), v.begin() + (off + d + 1));
        for (int k = -d; k <= d; k += 2)
        {
            int x = (k == -d || (k != d && v[std::size_t(off + k - 1)] < v[std::size_t(off + k + 1)]))
                        ? v[std::size_t(off + k + 1)]
                        : v[std::size_t(off + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && eq(x, y))
            {
                ++x;
                ++y;
            }
            v[std::size_t(off + k)] = x;
            if (x >= n && y >= m)
            {
                // back from the end: each step's diagonal moves are the pairs kept
                Pairs pairs;
                int cx = n, cy = m;
                for (int dd = d; dd > 0; --dd)
                {
                    const std::vector<int>& pv = trace[std::size_t(dd)];   // v before step dd, k in [-dd, dd]
                    auto at = [&](int kk) { return pv[std::size_t(kk + dd)]; };
                    const int kk = cx - cy;
                    const bool down = kk == -dd || (kk != dd && at(kk - 1) < at(kk + 1));
                    const int pk = down ? kk + 1 : kk - 1;
                    const int px = at(pk), py = px - pk;
                    const int sx = down ? px : px + 1;
                    int ex = cx, ey = cy;
                    while (ex > sx && ey > sx - kk)
                    {
                        pairs.emplace_back(ex - 1, ey - 1);
                        --ex;
                        --ey;
                    }
                    cx = px;
                    cy = py;
                }
                while (cx > 0 && cy > 0)
                {
                    pairs.emplace_back(cx - 1, cy - 1);
                    --cx;
                    --cy;
                }
                std::reverse(pairs.begin(), pairs.end());
                return pairs;
            }
        }
    }
    return std::nullopt;
}

constexpr int kMaxChanges = 1500;

// The units of `a` kept as units of `b`: the difference of the two, by paragraphs first when
// the units differ too much.
Pairs difference(const std::vector<Src>& a, const std::vector<Unit>& b)
{
    const int n = int(a.size()), m = int(b.size());
    int pre = 0;
    while (pre < n && pre < m && sameKey(a[std::size_t(pre)].u, b[std::size_t(pre)]))
        ++pre;
    int suf = 0;
    while (suf < n - pre && suf < m - pre && sameKey(a[std::size_t(n - 1 - suf)].u, b[std::size_t(m - 1 - suf)]))
        ++suf;
    Pairs out;
    for (int i = 0; i < pre; ++i)
        out.emplace_back(i, i);
    auto units = [&](int a0, int a1, int b0, int b1, Pairs& to) {
        auto eq = [&](int x, int y) { return sameKey(a[std::size_t(a0 + x)].u, b[std::size_t(b0 + y)]); };
        if (std::optional<Pairs> p = myers(a1 - a0, b1 - b0, eq, kMaxChanges))
        {
            for (auto [x, y] : *p)
                to.emplace_back(a0 + x, b0 + y);
            return true;
        }
        return false;
    };
    Pairs middle;
    if (!units(pre, n - suf, pre, m - suf, middle))
    {
        // paragraph by paragraph, then the units of the paragraphs that differ
        auto chunks = [](auto get, int from, int to) {
            std::vector<std::pair<int, int>> c;
            int start = from;
            for (int i = from; i < to; ++i)
            {
                const Kind k = get(i).kind;
                if (isMark(k) || k == Kind::RowEnd || k == Kind::PageBreak)
                {
                    c.emplace_back(start, i + 1);
                    start = i + 1;
                }
            }
            if (start < to)
                c.emplace_back(start, to);
            return c;
        };
        const auto ca = chunks([&](int i) -> const Unit& { return a[std::size_t(i)].u; }, pre, n - suf);
        const auto cb = chunks([&](int i) -> const Unit& { return b[std::size_t(i)]; }, pre, m - suf);
        auto sameChunk = [&](int x, int y) {
            const auto [a0, a1] = ca[std::size_t(x)];
            const auto [b0, b1] = cb[std::size_t(y)];
            if (a1 - a0 != b1 - b0)
                return false;
            for (int k = 0; k < a1 - a0; ++k)
                if (!sameKey(a[std::size_t(a0 + k)].u, b[std::size_t(b0 + k)]))
                    return false;
            return true;
        };
        const std::optional<Pairs> cp = myers(int(ca.size()), int(cb.size()), sameChunk, kMaxChanges);
        Pairs chunkPairs = cp ? *cp : Pairs();
        chunkPairs.emplace_back(int(ca.size()), int(cb.size()));
        int pa = 0, pb = 0;   // next chunk of each not yet paired
        for (auto [x, y] : chunkPairs)
        {
            const int a0 = pa < int(ca.size()) ? ca[std::size_t(pa)].first : n - suf;
            const int a1 = x < int(ca.size()) ? ca[std::size_t(x)].first : n - suf;
            const int b0 = pb < int(cb.size()) ? cb[std::size_t(pb)].first : m - suf;
            const int b1 = y < int(cb.size()) ? cb[std::size_t(y)].first : m - suf;
            if (a1 > a0 && b1 > b0)
                units(a0, a1, b0, b1, middle);
            if (x < int(ca.size()))
                for (int k = 0; k < ca[std::size_t(x)].second - ca[std::size_t(x)].first; ++k)
                    middle.emplace_back(ca[std::size_t(x)].first + k, cb[std::size_t(y)].first + k);
            pa = x + 1;
            pb = y + 1;
        }
    }
    out.insert(out.end(), middle.begin(), middle.end());
    for (int i = suf; i > 0; --i)
        out.emplace_back(n - i, m - i);
    return out;
}

// ---------------------------------------------------------------- writing

// RTF being written: a control word is ended by a blank only where the next byte would run
// into it.
class Rtf {
public:
    void word(const std::string& w) { s += w; }
    void raw(const std::string& r) { joined(r); }
    void text(char32_t c)
    {
        static const char* hex = "0123456789abcdef";
        std::string one;
        if (c == '\\' || c == '{' || c == '}')
            one = std::string("\\") + char(c);
        else if (c >= 0x20 && c < 0x7F)
            one = std::string(1, char(c));
        else if (const int b = c < 0x80 || !cp1250 ? -1 : core::cp1250Byte(c); b >= 0)
            one = std::string("\\'") + hex[(b >> 4) & 15] + hex[b & 15];
        else if (c > 0xFFFF)
        {
            const unsigned v = unsigned(c) - 0x10000;
            one = "{\\uc1\\u" + std::to_string(int(short(0xD800 + (v >> 10)))) + "?\\u" +
                  std::to_string(int(short(0xDC00 + (v & 0x3FF)))) + "?}";
        }
        else
            one = "{\\uc1\\u" + std::to_string(int(short(c))) + "?}";
        joined(one);
    }
    std::string s;
    // \'hh stands in Windows-1250 where the text goes; else a letter goes as \uN.
    bool cp1250 = true;

private:
    void joined(const std::string& next)
    {
        if (!next.empty() && needsBlank(s, next[0]))
            s += ' ';
        s += next;
    }

public:
    // True when `out` ends in a control word that `next` would run into.
    static bool needsBlank(const std::string& out, char next)
    {
        if (!(std::isalnum(static_cast<unsigned char>(next)) || next == ' ' || next == '-'))
            return false;
        std::size_t i = out.size();
        while (i > 0 && std::isdigit(static_cast<unsigned char>(out[i - 1])))
            --i;
        if (i > 0 && out[i - 1] == '-')
            --i;
        const std::size_t letters = i;
        while (i > 0 && std::isalpha(static_cast<unsigned char>(out[i - 1])))
            --i;
        if (i == letters || i == 0 || out[i - 1] != '\\')
            return false;
        std::size_t slashes = 0;
        while (i > slashes && out[i - 1 - slashes] == '\\')
            ++slashes;
        return slashes % 2 == 1;
    }
};

struct Edit {
    std::uint32_t at = 0, end = 0;
    std::string text;
    int order = 0;
};

class Splicer {
public:
    Splicer(const std::string& src, const Doc& doc) : src_(src), doc_(doc)
    {
        for (const auto& [n, name] : doc.fonts)
            nextFont_ = std::max(nextFont_, n + 1);
        nextColor_ = doc.colors.empty() ? 1 : int(doc.colors.size());
    }

    void story(const std::string& name, const std::vector<Src>& s, const std::vector<Unit>* e)
    {
        static const std::vector<Unit> none;
        const std::vector<Unit>& edited = e ? *e : none;
        Pairs pairs = difference(s, edited);
        pairs.emplace_back(int(s.size()), int(edited.size()));
        std::vector<bool> deleted(s.size(), false);
        int pi = -1, pj = -1;
        const std::uint32_t end = name.empty() ? doc_.bodyEnd
                                               : (doc_.storyEnd.count(name) ? doc_.storyEnd.at(name) : 0);
        for (auto [i, j] : pairs)
        {
            for (int k = pi + 1; k < i; ++k)
            {
                deleted[std::size_t(k)] = true;
                remove(s[std::size_t(k)].del);
                remove(s[std::size_t(k)].del2);
            }
            if (j > pj + 1)
                insert(s, pi, pi + 1, i, edited, pj + 1, j, end);
            if (i < int(s.size()))
                kept(s[std::size_t(i)], edited[std::size_t(j)]);
            pi = i;
            pj = j;
        }
        // a field whose shown result is gone goes whole
        std::map<int, bool> fieldGone;
        for (std::size_t k = 0; k < s.size(); ++k)
            if (s[k].field >= 0)
                fieldGone[s[k].field] = (fieldGone.count(s[k].field) ? fieldGone[s[k].field] : true) && deleted[k];
        for (const auto& [f, gone] : fieldGone)
            if (gone)
                remove(doc_.fieldResults[std::size_t(f)].group);
        // a row gone whole takes its definitions with it
        for (std::size_t k = 0; k < s.size(); ++k)
            if (s[k].u.kind == Kind::RowEnd && deleted[k] &&
                std::all_of(deleted.begin() + s[k].rowFirst, deleted.begin() + std::ptrdiff_t(k), [](bool b) { return b; }))
                for (const Span& d : s[k].row->defs)
                    remove(d);
    }

    std::string result()
    {
        if (!newFonts_.empty())
        {
            std::string t;
            for (const auto& [n, name] : newFonts_)
            {
                Rtf r;
                for (char32_t c : codePoints(name))
                    r.text(c);
                t += "{\\f" + std::to_string(n) + "\\fnil\\fcharset238 " + r.s + ";}";
            }
            if (doc_.fontTableEnd)
                add(doc_.fontTableEnd, doc_.fontTableEnd, t);
            else
                add(doc_.headerEnd, doc_.headerEnd, "{\\fonttbl" + t + "}");
        }
        if (!newColors_.empty())
        {
            std::string t;
            for (ui::Color c : newColors_)
                t += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
                     std::to_string((c >> 16) & 0xFF) + ";";
            if (doc_.colorTableEnd)
                add(doc_.colorTableEnd, doc_.colorTableEnd, t);
            else
                add(doc_.headerEnd, doc_.headerEnd, "{\\colortbl;" + t + "}");
        }
        // insertions before what is removed or replaced at the same place
        std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
            if (a.at != b.at)
                return a.at < b.at;
            const bool ia = a.at == a.end, ib = b.at == b.end;
            if (ia != ib)
                return ia;
            return a.order < b.order;
        });
        std::string out;
        out.reserve(src_.size() + 256);
        std::size_t pos = 0;
        auto put = [&](std::string_view piece) {
            if (!piece.empty() && Rtf::needsBlank(out, piece[0]))
                out += ' ';
            out += piece;
        };
        for (const Edit& e : edits_)
        {
            if (e.at > pos)
            {
                put(std::string_view(src_).substr(pos, e.at - pos));
                pos = e.at;
            }
            put(e.text);
            pos = std::max<std::size_t>(pos, e.end);
        }
        if (pos < src_.size())
            put(std::string_view(src_).substr(pos));
        return out;
    }

private:
    static std::vector<char32_t> codePoints(const std::string& s)
    {
        std::vector<char32_t> out;
        for (std::size_t i = 0; i < s.size();)
            out.push_back(core::utf8Next(s, i));
        return out;
    }

    void add(std::uint32_t at, std::uint32_t end, std::string text)
    {
        edits_.push_back({at, end, std::move(text), int(edits_.size())});
    }
    void remove(const Span& s)
    {
        if (s.end > s.at)
            add(s.at, s.end, {});
    }

    int fontNumber(const std::string& family, int preferred)
    {
        if (fontName(doc_, preferred) == family)
            return preferred;
        for (const auto& [n, name] : doc_.fonts)
            if (name == family)
                return n;
        for (const auto& [n, name] : newFonts_)
            if (name == family)
                return n;
        newFonts_.emplace_back(nextFont_, family);
        return nextFont_++;
    }

    int colorNumber(ui::Color c)
    {
        for (std::size_t i = 1; i < doc_.colors.size(); ++i)
            if (doc_.colors[i] == c)
                return int(i);
        for (std::size_t i = 0; i < newColors_.size(); ++i)
            if (newColors_[i] == c)
                return nextColor0() + int(i);
        newColors_.push_back(c);
        return nextColor0() + int(newColors_.size()) - 1;
    }
    int nextColor0() const { return nextColor_; }

    // The words that turn the character state `from` into the look `to`.
    std::string charWords(const CharFmt& from, const CharLook& to)
    {
        const CharLook was = lookOf(doc_, from);
        std::string w;
        if (was.family != to.family)
            w += "\\f" + std::to_string(fontNumber(to.family, from.font));
        if (was.halfPoints != to.halfPoints)
            w += "\\fs" + std::to_string(to.halfPoints);
        if (was.bold != to.bold)
            w += to.bold ? "\\b" : "\\b0";
        if (was.italic != to.italic)
            w += to.italic ? "\\i" : "\\i0";
        if (was.underline != to.underline)
            w += to.underline ? "\\ul" : "\\ulnone";
        if (was.strike != to.strike)
            w += to.strike ? "\\strike" : "\\strike0";
        if (was.vpos != to.vpos)
            w += to.vpos == 'u' ? "\\super" : to.vpos == 'd' ? "\\sub" : "\\nosupersub";
        if (was.protect != to.protect)
            w += to.protect ? "\\protect" : "\\protect0";
        if (was.fg != to.fg)
            w += "\\cf" + std::to_string(to.fg ? colorNumber(*to.fg) : 0);
        if (was.bg != to.bg)
            w += to.bg ? "\\chcbpat" + std::to_string(colorNumber(*to.bg)) : std::string("\\chcbpat0\\highlight0");
        return w;
    }

    // A paragraph end in a group of its own that says all of the paragraph's formatting.
    std::string explicitMark(const ParLook& p, const CharLook* mark, const CharFmt& ctx, const std::string& word)
    {
        std::string w = "{\\pard";
        if (p.intbl)
            w += "\\intbl";
        if (p.style)
            w += "\\s" + std::to_string(p.style);
        if (p.align != 'l')
            w += std::string("\\q") + p.align;
        auto tw = [&](const char* name, int v) {
            if (v)
                w += std::string("\\") + name + std::to_string(v);
        };
        tw("li", p.li);
        tw("ri", p.ri);
        tw("fi", p.fi);
        tw("sb", p.sb);
        tw("sa", p.sa);
        if (p.keep)
            w += "\\keep";
        w += p.extra;
        for (const TabLook& t : p.tabs)
        {
            if (t.kind == 'r') w += "\\tqr";
            else if (t.kind == 'c') w += "\\tqc";
            else if (t.kind == 'd') w += "\\tqdec";
            if (t.leader)
                w += t.leader == 'd' ? "\\tldot" : t.leader == 'h' ? "\\tlhyph" : t.leader == 'u' ? "\\tlul"
                                                   : t.leader == 't' ? "\\tlth" : "\\tleq";
            w += "\\tx" + std::to_string(t.pos);
        }
        static const std::pair<int, const char*> sides[] = {
            {ParFmt::Top, "\\brdrt"}, {ParFmt::Bottom, "\\brdrb"}, {ParFmt::Left, "\\brdrl"}, {ParFmt::Right, "\\brdrr"}};
        for (int i = 0; i < 4; ++i)
            if (p.borders & sides[i].first)
            {
                w += sides[i].second + (p.sideWords[i].empty() ? std::string("\\brdrs\\brdrw10\\brsp40") : p.sideWords[i]);
            }
        if (p.shading)
            w += "\\cbpat" + std::to_string(colorNumber(*p.shading));
        if (mark)
            w += charWords(ctx, *mark);
        return w + "\\" + word + "}";
    }

    std::string rowDef(const RowLook& r, const Row* model)
    {
        std::string w = "\\trowd\\trgaph" + std::to_string(r.gap);
        if (r.left)
            w += "\\trleft" + std::to_string(r.left);
        if (model)
            w += model->extra;
        static const std::pair<int, const char*> sides[] = {
            {ParFmt::Top, "\\clbrdrt"}, {ParFmt::Left, "\\clbrdrl"}, {ParFmt::Bottom, "\\clbrdrb"}, {ParFmt::Right, "\\clbrdrr"}};
        static const int wordsAt[] = {0, 2, 1, 3};   // Cell::sideWords: top, bottom, left, right
        for (std::size_t c = 0; c < r.cells.size(); ++c)
        {
            const Cell* was = model && c < model->cells.size() ? &model->cells[c] : nullptr;
            if (was)
                w += was->extra;
            for (int i = 0; i < 4; ++i)
                if (r.cells[c].sides & sides[i].first)
                {
                    const std::string style = was ? was->sideWords[wordsAt[i]] : std::string();
                    w += sides[i].second + (style.empty() ? std::string("\\brdrs\\brdrw10") : style);
                }
            w += "\\cellx" + std::to_string(r.cells[c].right);
        }
        return w;
    }

    std::string pictureText(const Unit& u)
    {
        if (u.id >= 0)
        {
            auto it = pictures_.find(u.id);
            return it != pictures_.end() && it->second.end > it->second.at
                       ? src_.substr(it->second.at, it->second.end - it->second.at)
                       : std::string();
        }
        if (!u.picture)
            return {};
        static const char* hex = "0123456789abcdef";
        const NewPicture& p = *u.picture;
        std::string t = "{\\pict\\pngblip\\picw" + std::to_string(p.pixelsWide) + "\\pich" +
                        std::to_string(p.pixelsHigh) + "\\picwgoal" + std::to_string(p.width) + "\\pichgoal" +
                        std::to_string(p.height) + "\r\n";
        for (std::size_t i = 0; i < p.png.size(); ++i)
        {
            const unsigned char b = static_cast<unsigned char>(p.png[i]);
            t += hex[b >> 4];
            t += hex[b & 15];
            if (i % 64 == 63)
                t += "\r\n";
        }
        return t + "}";
    }

    // Units of the editor that the document read does not have, between the units a and b
    // kept (the ones from a + 1 to b not kept).
    void insert(const std::vector<Src>& s, int a, int firstGone, int b, const std::vector<Unit>& e, int from, int to,
                std::uint32_t storyEnd)
    {
        std::uint32_t pos = 0;
        const Src* ctx = nullptr;
        const CharFmt* outside = nullptr;   // the state around a field's group
        // a field's result takes what is typed inside it; next to it, the text goes beside
        // its group
        auto fieldEdge = [&](int at, int neighbour, bool after) {
            const int f = s[std::size_t(at)].field;
            if (f < 0 || (neighbour >= 0 && neighbour < int(s.size()) && s[std::size_t(neighbour)].field == f))
                return;
            const FieldResult& r = doc_.fieldResults[std::size_t(f)];
            pos = after ? r.group.end : r.group.at;
            outside = &r.outer;
        };
        if (a >= 0 && (isInline(s[std::size_t(a)].u.kind) || s[std::size_t(a)].u.kind == Kind::RowEnd))
        {
            ctx = &s[std::size_t(a)];
            pos = ctx->del.end;
            fieldEdge(a, a + 1, true);
        }
        else if (firstGone < b)
        {
            ctx = &s[std::size_t(firstGone)];
            pos = ctx->del.end > ctx->del.at ? ctx->del.at : ctx->mark.at;
            fieldEdge(firstGone, firstGone - 1, false);
        }
        else if (b < int(s.size()))
        {
            ctx = &s[std::size_t(b)];
            pos = ctx->del.end > ctx->del.at ? ctx->del.at : ctx->mark.at;
            fieldEdge(b, b - 1, false);
        }
        else
        {
            pos = storyEnd;
            ctx = s.empty() ? nullptr : &s.back();
        }
        CharFmt ch;
        ch.font = doc_.deff;
        if (ctx)
            ch = outside ? *outside : ctx->ctx;
        const CharLook look = lookOf(doc_, ch);
        const Para* para = ctx ? ctx->para : nullptr;
        const std::optional<ParLook> parLook =
            para && !para->late ? std::optional<ParLook>(lookOf(doc_, para->fmt)) : std::nullopt;
        const Row* rowModel = ctx && ctx->u.kind == Kind::RowEnd ? ctx->row : nullptr;

        Rtf out;
        std::string run;   // characters of one look not yet written
        const CharLook* runLook = nullptr;
        auto flush = [&] {
            if (!runLook)
                return;
            if (*runLook == look)
                out.raw(run);
            else
                out.raw("{" + charWords(ch, *runLook) + (Rtf::needsBlank("\\x", run[0]) ? " " : "") + run + "}");
            run.clear();
            runLook = nullptr;
        };
        for (int j = from; j < to; ++j)
        {
            const Unit& u = e[std::size_t(j)];
            const bool rowStarts = u.cell && (j == 0 || !e[std::size_t(j - 1)].cell ||
                                              e[std::size_t(j - 1)].kind == Kind::RowEnd);
            if (rowStarts)
            {
                // a row inserted whole gets its definition before its cells
                int k = j;
                while (k < to && e[std::size_t(k)].kind != Kind::RowEnd)
                    ++k;
                if (k < to)
                {
                    flush();
                    out.raw(rowDef(e[std::size_t(k)].row, rowModel));
                    defined_.insert(k);
                }
            }
            if (u.kind == Kind::Char)
            {
                if (runLook && !(*runLook == u.look))
                    flush();
                runLook = &u.look;
                Rtf piece;
                piece.cp1250 = doc_.cp1250;
                if (u.ch == U'\t')
                    piece.word("\\tab");
                else if (u.ch == U'\n')
                    piece.word("\\line");
                else
                    piece.text(u.ch);
                if (!run.empty() && Rtf::needsBlank(run, piece.s[0]))
                    run += ' ';
                run += piece.s;
                continue;
            }
            flush();
            switch (u.kind)
            {
            case Kind::Picture: out.raw(pictureText(u)); break;
            case Kind::Field: {
                if (u.id >= 0 && fields_.count(u.id))
                    out.raw(fields_.at(u.id));
                break;
            }
            case Kind::ParEnd:
            case Kind::CellEnd: {
                const char* word = u.kind == Kind::ParEnd ? "par" : "cell";
                const bool plain = parLook && u.par == *parLook && (!u.empty || u.look == look);
                if (plain)
                    out.word(std::string("\\") + word);
                else
                    out.raw(explicitMark(u.par, u.empty ? &u.look : nullptr, ch, word));
                break;
            }
            case Kind::RowEnd:
                if (!defined_.count(j))
                    out.raw(rowDef(u.row, rowModel));
                out.word("\\row");
                break;
            case Kind::PageBreak: out.word("\\page"); break;
            default: break;
            }
        }
        flush();
        add(pos, pos, out.s);
    }

    // A unit kept: its paragraph's or row's formatting written again when it changed.
    void kept(const Src& s, const Unit& e)
    {
        if (isMark(s.u.kind))
        {
            const bool changed = !(e.par == s.u.par) || (e.empty && !(e.look == s.u.look));
            const bool wordless = s.markWord.empty();
            const bool needsCell = s.u.kind == Kind::CellEnd && wordless && !e.empty;
            if (!changed && !needsCell)
                return;
            const std::string word = wordless ? (s.u.kind == Kind::CellEnd ? "cell" : "par") : s.markWord;
            if (!changed)
            {
                add(s.mark.at, s.mark.at, "\\cell");
                return;
            }
            const std::string t = explicitMark(e.par, e.empty ? &e.look : nullptr, s.ctx, word);
            if (wordless)
                add(s.mark.at, s.mark.at, t);
            else
                add(s.mark.at, s.mark.end, t);
        }
        else if (s.u.kind == Kind::RowEnd && !(e.row == s.u.row))
        {
            const std::string def = rowDef(e.row, s.row);
            if (s.row->defs.empty())
                add(s.del.at, s.del.at, def);
            for (const Span& d : s.row->defs)
                add(d.at, d.end, def);
        }
    }

public:
    // The page's words changed where they stand; those the document lacks added after its
    // header tables.
    void page(const PageLook& p)
    {
        const std::pair<const char*, int> values[] = {{"paperw", p.paperw}, {"paperh", p.paperh}, {"margl", p.margl},
                                                      {"margr", p.margr},   {"margt", p.margt},   {"margb", p.margb}};
        std::string missing;
        for (const auto& [word, value] : values)
        {
            const std::string section = std::string(word) == "paperw"   ? "pgwsxn"
                                        : std::string(word) == "paperh" ? "pghsxn"
                                                                        : std::string(word) + "sxn";
            bool found = false;
            for (const auto& [n, span] : doc_.pageWords)
                if (n == word || n == section)
                {
                    add(span.at, span.end, "\\" + n + std::to_string(value));
                    found = true;
                }
            if (!found)
                missing += std::string("\\") + word + std::to_string(value);
        }
        bool landscape = false;
        for (const auto& [n, span] : doc_.pageWords)
            if (n == "landscape" || n == "lndscpsxn")
            {
                landscape = true;
                if (!p.landscape)
                    add(span.at, span.end, {});
            }
        if (p.landscape && !landscape)
            missing += "\\landscape";
        if (!missing.empty())
            add(doc_.headerEnd, doc_.headerEnd, missing);
    }

    void noteFields(const std::vector<Src>& s)
    {
        for (const Src& u : s)
        {
            if (u.u.kind == Kind::Field && u.del.end > u.del.at)
                fields_[u.u.id] = src_.substr(u.del.at, u.del.end - u.del.at);
            if (u.u.kind == Kind::Picture && u.u.id >= 0)
                pictures_[u.u.id] = u.del;
        }
    }

private:
    const std::string& src_;
    const Doc& doc_;
    std::vector<Edit> edits_;
    std::map<long long, Span> pictures_;
    std::map<long long, std::string> fields_;
    std::vector<std::pair<int, std::string>> newFonts_;
    std::vector<ui::Color> newColors_;
    int nextFont_ = 0, nextColor_ = 1;
    std::set<int> defined_;
};

}  // namespace

std::string fontName(const Doc& d, int font)
{
    auto it = d.fonts.find(font);
    return it != d.fonts.end() && !it->second.empty() ? it->second : "Times New Roman";
}

CharLook lookOf(const Doc& d, const CharFmt& f)
{
    CharLook l;
    l.family = fontName(d, f.font);
    l.halfPoints = f.halfPoints;
    l.bold = f.bold;
    l.italic = f.italic;
    l.underline = f.underline;
    l.strike = f.strike;
    l.protect = f.protect;
    l.vpos = f.vpos;
    l.fg = colorAt(d, f.color);
    l.bg = colorAt(d, f.highlight);
    return l;
}

ParLook lookOf(const Doc& d, const ParFmt& f)
{
    ParLook l;
    l.align = f.align;
    l.li = f.li;
    l.ri = f.ri;
    l.fi = f.fi;
    l.sb = f.sb;
    l.sa = f.sa;
    for (const Tab& t : f.tabs)
        l.tabs.push_back({t.pos, t.kind, t.leader});
    l.borders = f.borders;
    l.shading = colorAt(d, f.shading);
    l.style = f.style;
    l.keep = f.keep;
    l.intbl = f.intbl;
    l.extra = f.extra + (f.pagebb ? "\\pagebb" : "");
    for (int i = 0; i < 4; ++i)
        if (f.borders & (i == 0 ? ParFmt::Top : i == 1 ? ParFmt::Bottom : i == 2 ? ParFmt::Left : ParFmt::Right))
            l.sideWords[i] = f.sideWords[i];
    return l;
}

RowLook lookOf(const Row& r)
{
    RowLook l;
    l.left = r.left;
    l.gap = r.gap;
    int right = r.left;
    for (const Cell& c : r.cells)
    {
        // as the editor lays the columns out: each at least a twip wide
        right += std::max(1, c.right - right);
        l.cells.push_back({right, c.sides});
    }
    return l;
}

Stories unitsOf(const Doc& d)
{
    Stories out;
    for (auto& [name, src] : flatten(d))
    {
        std::vector<Unit> units;
        units.reserve(src.size());
        for (Src& s : src)
            units.push_back(std::move(s.u));
        out.emplace_back(name, std::move(units));
    }
    return out;
}

bool sameContent(const Stories& a, const Stories& b)
{
    auto find = [](const Stories& s, const std::string& name) -> const std::vector<Unit>* {
        for (const auto& [n, u] : s)
            if (n == name)
                return &u;
        return nullptr;
    };
    static const std::vector<Unit> none;
    for (const Stories* one : {&a, &b})
        for (const auto& [name, units] : *one)
        {
            const std::vector<Unit>* x = find(a, name);
            const std::vector<Unit>* y = find(b, name);
            const std::vector<Unit>& ux = x ? *x : none;
            const std::vector<Unit>& uy = y ? *y : none;
            if (ux.size() != uy.size())
                return false;
            for (std::size_t i = 0; i < ux.size(); ++i)
            {
                const Unit& p = ux[i];
                const Unit& q = uy[i];
                if (p.kind != q.kind)
                    return false;
                switch (p.kind)
                {
                case Kind::Char:
                    if (p.ch != q.ch || !(p.look == q.look))
                        return false;
                    break;
                case Kind::ParEnd:
                case Kind::CellEnd:
                    if (!(p.par == q.par) || p.empty != q.empty || (p.empty && !(p.look == q.look)))
                        return false;
                    break;
                case Kind::RowEnd:
                    if (!(p.row == q.row))
                        return false;
                    break;
                default:
                    break;
                }
            }
        }
    return true;
}

PageLook pageOf(const Doc& d) { return {d.paperw, d.paperh, d.margl, d.margr, d.margt, d.margb, d.landscape}; }

std::string splice(const std::string& source, const Doc& doc, const Stories& edited, const PageLook& page)
{
    const SrcStories src = flatten(doc);
    Splicer sp(source, doc);
    if (!(page == pageOf(doc)))
        sp.page(page);
    for (const auto& [name, s] : src)
        sp.noteFields(s);
    for (const auto& [name, s] : src)
    {
        const std::vector<Unit>* e = nullptr;
        for (const auto& [en, eu] : edited)
            if (en == name)
                e = &eu;
        sp.story(name, s, e);
    }
    return sp.result();
}

}  // namespace prn::rtfsplice
