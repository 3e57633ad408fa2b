#include "print/RtfDocument.h"

#include "core/CodePage.h"
#include "core/Files.h"
#include "core/Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

namespace prn {

namespace {

constexpr int kMaxDepth = 256;
constexpr std::size_t kMaxWord = 32;
constexpr int kMaxDigits = 10;
const char* const kGenerator = "Velmora";

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += char(c);
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Next code point of UTF-8 text; an invalid byte gives U+FFFD and moves one byte.
char32_t nextUtf8(std::string_view s, std::size_t& i)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + std::size_t(len) > s.size())
    {
        ++i;
        return 0xFFFD;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
    i += std::size_t(len);
    return c;
}

// The code point of each byte of a single-byte code page; empty when the code page is not
// one (double-byte code pages) or unknown to the C library.
const std::array<char32_t, 256>* codePageTable(int cp)
{
    static std::mutex lock;
    static std::map<int, std::unique_ptr<std::array<char32_t, 256>>> tables;
    std::lock_guard<std::mutex> hold(lock);
    auto found = tables.find(cp);
    if (found != tables.end())
        return found->second.get();
    std::unique_ptr<std::array<char32_t, 256>> t;
    const bool doubleByte = cp == 932 || cp == 936 || cp == 949 || cp == 950 || cp == 1361;
    const std::string name = cp == 10000 ? "MACINTOSH" : "CP" + std::to_string(cp);
    iconv_t cd = doubleByte || cp <= 0 ? reinterpret_cast<iconv_t>(-1) : iconv_open("UTF-32LE", name.c_str());
    if (cd != reinterpret_cast<iconv_t>(-1))
    {
        t = std::make_unique<std::array<char32_t, 256>>();
        for (int b = 0; b < 256; ++b)
        {
            char in = char(b);
            unsigned char out[4] = {0, 0, 0, 0};
            char* ip = &in;
            char* op = reinterpret_cast<char*>(out);
            std::size_t il = 1, ol = 4;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const bool ok = iconv(cd, &ip, &il, &op, &ol) != std::size_t(-1) && ol == 0;
            (*t)[std::size_t(b)] = ok ? char32_t(out[0] | out[1] << 8 | out[2] << 16 | char32_t(out[3]) << 24) : 0xFFFD;
        }
        iconv_close(cd);
    }
    return (tables[cp] = std::move(t)).get();
}

}  // namespace

int charsetCodePage(int charset)
{
    switch (charset)
    {
    case 77: return 10000;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

namespace {

// Which code page the bytes of a \'hh stand in: the current font's (its \cpg, else its
// \fcharset), else the document's \ansicpg, else Windows-1250. Follows the groups as the
// reader and the writer go through them.
class RtfCodePages {
public:
    void open() { stack_.push_back(stack_.empty() ? State() : stack_.back()); }
    void close()
    {
        if (!stack_.empty())
            stack_.pop_back();
    }
    void word(const RtfNode& w)
    {
        if (stack_.empty())
            return;
        State& s = stack_.back();
        const int p = w.hasParam ? w.param : 0;
        if (w.word == "ansicpg" && w.hasParam)
            doc_ = codePageTable(p) ? p : doc_;
        else if (w.word == "deff" && w.hasParam)
            deff_ = p;
        else if (w.word == "fonttbl")
            s.fontTable = true;
        else if (w.word == "f" && w.hasParam)
            s.font = p;
        else if (s.fontTable && w.word == "fcharset" && s.font >= 0)
            fonts_[s.font].charset = charsetCodePage(p);
        else if (s.fontTable && w.word == "cpg" && s.font >= 0 && codePageTable(p))
            fonts_[s.font].cpg = p;
        else if (w.word == "plain" && !s.fontTable)
            s.font = -1;
    }
    int current() const
    {
        const int font = stack_.empty() || stack_.back().font < 0 ? deff_ : stack_.back().font;
        const auto f = fonts_.find(font);
        if (f != fonts_.end())
        {
            if (f->second.cpg)
                return f->second.cpg;
            if (f->second.charset && codePageTable(f->second.charset))
                return f->second.charset;
        }
        return doc_;
    }
    // Bytes of the current code page as UTF-8, one code point per byte.
    void decode(const std::string& bytes, std::string& out) const
    {
        const int cp = current();
        if (cp == 1250)
        {
            out += core::fromCp1250(bytes);
            return;
        }
        const auto* t = codePageTable(cp);
        for (char c : bytes)
        {
            const unsigned char b = static_cast<unsigned char>(c);
            appendUtf8(out, t ? (*t)[b] : char32_t(b));
        }
    }
    // The byte of a code point in the current code page, -1 when it has none.
    int byteOf(char32_t c) const
    {
        const int cp = current();
        if (cp == 1250)
            return core::cp1250Byte(c);
        if (const auto* t = codePageTable(cp))
            for (int b = 0x80; b < 256; ++b)
                if ((*t)[std::size_t(b)] == c)
                    return b;
        return -1;
    }

private:
    struct State {
        int font = -1;
        bool fontTable = false;
    };
    struct Font {
        int charset = 0, cpg = 0;
    };
    std::vector<State> stack_;
    std::map<int, Font> fonts_;
    int doc_ = 1250, deff_ = 0;
};

bool isDestinationWord(std::string_view w)
{
    static const std::array<std::string_view, 24> words = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "listtable", "listoverridetable",
        "revtbl", "rsidtbl", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
        "filetbl", "generator", "fldinst", "nonshppict", "shpinst", "listtext", "pntext", "pgdsctbl", "template"};
    return std::find(words.begin(), words.end(), w) != words.end();
}

// The first node of a group that makes it a destination.
bool marksDestination(const RtfNode& first)
{
    return (first.kind == RtfNode::Kind::Symbol && first.word == "*") ||
           (first.kind == RtfNode::Kind::Word && isDestinationWord(first.word));
}

class Reader {
public:
    Reader(std::string_view in, const std::string& file, bool keep) : in_(in), file_(file), keep_(keep) {}

    RtfNode run()
    {
        std::size_t start = 0;
        while (start < in_.size() && (in_[start] == ' ' || in_[start] == '\r' || in_[start] == '\n' || in_[start] == '\t'))
            ++start;
        if (in_.substr(start, 5) != "{\\rtf")
            fail("to nie jest dokument RTF (brak nagłówka {\\rtf)", start);
        pos_ = start;
        std::vector<RtfNode> stack;
        std::vector<int> ucStack;
        int uc = 1;
        int skip = 0;   // fallback characters still to drop after \uN
        char32_t highSurrogate = 0;
        while (pos_ < in_.size())
        {
            const char ch = in_[pos_];
            if (ch == '{')
            {
                flush(stack);
                if (int(stack.size()) >= kMaxDepth)
                    fail("zbyt głębokie zagnieżdżenie grup", pos_);
                cp_.open();
                stack.push_back(RtfNode::group());
                stack.back().at = std::uint32_t(pos_);
                ucStack.push_back(uc);
                skip = 0;
                ++pos_;
            }
            else if (ch == '}')
            {
                flush(stack);
                if (stack.empty())
                    fail("niezrównoważone nawiasy klamrowe (nadmiarowy \"}\")", pos_);
                RtfNode g = std::move(stack.back());
                stack.pop_back();
                cp_.close();
                g.end = std::uint32_t(pos_ + 1);
                uc = ucStack.back();
                ucStack.pop_back();
                skip = 0;
                ++pos_;
                if (stack.empty())
                {
                    // The document ends here; trailing blanks and NULs are allowed.
                    for (std::size_t i = pos_; i < in_.size(); ++i)
                        if (in_[i] == '}' )
                            fail("niezrównoważone nawiasy klamrowe (nadmiarowy \"}\")", i);
                    return g;
                }
                stack.back().children.push_back(std::move(g));
            }
            else if (ch == '\\')
            {
                if (stack.empty())
                    fail("tekst poza grupą dokumentu", pos_);
                if (pos_ + 1 >= in_.size())
                    fail("plik jest ucięty (samotny \"\\\" na końcu)", pos_);
                const char n = in_[pos_ + 1];
                if (isAlpha(n))
                {
                    RtfNode w = readWord();
                    if (w.word == "bin")
                    {
                        flush(stack);
                        if (!w.hasParam || w.param < 0)
                            fail("nieprawidłowa długość danych \\bin", pos_);
                        if (std::size_t(w.param) > in_.size() - pos_)
                            fail("plik jest ucięty (dane \\bin dłuższe niż reszta pliku)", pos_);
                        RtfNode b;
                        b.kind = RtfNode::Kind::Binary;
                        b.text = std::string(in_.substr(pos_, std::size_t(w.param)));
                        pos_ += std::size_t(w.param);
                        b.at = w.at;
                        b.end = std::uint32_t(pos_);
                        stack.back().children.push_back(std::move(b));
                        continue;
                    }
                    if (w.word == "u" && w.hasParam)
                    {
                        char32_t c = char32_t(w.param < 0 ? w.param + 65536 : w.param);
                        if (c > 0x10FFFF || w.param < -32768)
                            c = 0xFFFD;
                        if (c >= 0xD800 && c < 0xDC00)
                        {
                            highSurrogate = c;
                            highAt = w.at;
                        }
                        else
                        {
                            std::uint32_t from = w.at;
                            if (c >= 0xDC00 && c < 0xE000)
                            {
                                c = highSurrogate ? 0x10000 + ((highSurrogate - 0xD800) << 10) + (c - 0xDC00) : 0xFFFD;
                                if (highSurrogate)
                                    from = highAt;
                            }
                            highSurrogate = 0;
                            flushRaw();
                            appendUtf8(text_, c);
                            span(from, w.end);
                        }
                        skip = uc;
                        continue;
                    }
                    if (w.word == "uc" && w.hasParam)
                        uc = std::clamp(w.param, 0, 16);
                    flush(stack);
                    cp_.word(w);
                    skip = 0;
                    stack.back().children.push_back(std::move(w));
                }
                else if (n == '\'')
                {
                    if (pos_ + 3 >= in_.size())
                        fail("plik jest ucięty (niepełny znak \\')", pos_);
                    const int hi = hex(in_[pos_ + 2]), lo = hex(in_[pos_ + 3]);
                    if (hi < 0 || lo < 0)
                        fail("nieprawidłowy kod znaku po \\'", pos_);
                    pos_ += 4;
                    if (skip > 0)
                    {
                        --skip;
                        extendSpan();
                        continue;
                    }
                    raw_ += char(hi * 16 + lo);
                    span(pos_ - 4, pos_);
                }
                else
                {
                    pos_ += 2;
                    if (n == '\\' || n == '{' || n == '}')
                    {
                        if (skip > 0)
                        {
                            --skip;
                            extendSpan();
                            continue;
                        }
                        raw_ += n;
                        span(pos_ - 2, pos_);
                    }
                    else if (n == '\r' || n == '\n')
                    {
                        flush(stack);
                        RtfNode par = RtfNode::control("par");
                        par.at = std::uint32_t(pos_ - 2);
                        par.end = std::uint32_t(pos_);
                        stack.back().children.push_back(std::move(par));
                    }
                    else if (n == '~')
                    {
                        flushRaw();
                        appendUtf8(text_, 0xA0);
                        span(pos_ - 2, pos_);
                    }
                    else
                    {
                        flush(stack);
                        RtfNode s;
                        s.kind = RtfNode::Kind::Symbol;
                        s.word = std::string(1, n);
                        s.at = std::uint32_t(pos_ - 2);
                        s.end = std::uint32_t(pos_);
                        stack.back().children.push_back(std::move(s));
                    }
                }
            }
            else
            {
                ++pos_;
                if (stack.empty())
                    fail("tekst poza grupą dokumentu", pos_ - 1);
                if (ch == '\r' || ch == '\n' || ch == '\0')
                    continue;
                if (skip > 0)
                {
                    --skip;
                    extendSpan();
                    continue;
                }
                raw_ += ch;
                span(pos_ - 1, pos_);
            }
        }
        fail("plik jest niekompletny (ucięty): brak " + std::to_string(stack.size()) + " nawiasów zamykających",
             in_.size());
    }

private:
    static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static int hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    [[noreturn]] void fail(const std::string& why, std::size_t at) const
    {
        throw ERtfError("Błąd pliku RTF \"" + file_ + "\": " + why + " (bajt " + std::to_string(at) + ")");
    }

    RtfNode readWord()
    {
        const std::size_t at = pos_;
        ++pos_;
        std::size_t b = pos_;
        while (pos_ < in_.size() && isAlpha(in_[pos_]))
            ++pos_;
        if (pos_ - b > kMaxWord)
            fail("zbyt długie słowo sterujące", at);
        RtfNode w = RtfNode::control(std::string(in_.substr(b, pos_ - b)));
        w.at = std::uint32_t(at);
        bool neg = false;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_ + 1])))
        {
            neg = true;
            ++pos_;
        }
        const std::size_t d = pos_;
        long long v = 0;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_])))
        {
            if (pos_ - d >= std::size_t(kMaxDigits))
                fail("parametr słowa sterującego \\" + w.word + " jest za długi", at);
            v = v * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (pos_ > d)
        {
            if (neg)
                v = -v;
            if (v > INT32_MAX || v < INT32_MIN)
                fail("parametr słowa sterującego \\" + w.word + " poza zakresem", at);
            w.hasParam = true;
            w.param = std::int32_t(v);
        }
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        w.end = std::uint32_t(pos_);
        return w;
    }

    void flushRaw()
    {
        if (raw_.empty())
            return;
        cp_.decode(raw_, text_);
        raw_.clear();
    }

    // Where the character just read stands; the fallback skipped after a \\u belongs to it.
    void span(std::size_t from, std::size_t to)
    {
        if (!keep_)
            return;
        spans_.push_back(std::uint32_t(from));
        spans_.push_back(std::uint32_t(to));
    }
    void extendSpan()
    {
        if (keep_ && !spans_.empty())
            spans_.back() = std::uint32_t(pos_);
    }

    void flush(std::vector<RtfNode>& stack)
    {
        flushRaw();
        if (text_.empty() || stack.empty())
            return;
        auto& kids = stack.back().children;
        if (kids.empty() || kids.back().kind != RtfNode::Kind::Text)
            kids.push_back(RtfNode::plain({}));
        RtfNode& t = kids.back();
        t.text += text_;
        text_.clear();
        if (keep_ && !spans_.empty())
        {
            if (t.spans.empty())
                t.at = spans_.front();
            t.spans.insert(t.spans.end(), spans_.begin(), spans_.end());
            t.end = t.spans.back();
            spans_.clear();
        }
    }

    std::string_view in_;
    const std::string& file_;
    const bool keep_;
    std::vector<std::uint32_t> spans_;   // of the characters not yet in a node
    std::uint32_t highAt = 0;            // where a surrogate pair began
    std::size_t pos_ = 0;
    std::string raw_;    // bytes in the code page in force
    std::string text_;   // UTF-8
    RtfCodePages cp_;
};

// Letters outside ASCII go as \uN with the byte of the code page in force (or "?") as the
// fallback for readers without Unicode; uc is the fallback count in force.
void writeText(std::string& out, const std::string& text, int uc, const RtfCodePages& cp)
{
    static const char* hexd = "0123456789abcdef";
    std::size_t i = 0;
    auto unicode = [&out, &text, &i, uc](unsigned v, int fallback) {
        std::string f = fallback >= 0 ? std::string("\\'") + hexd[(fallback >> 4) & 0xF] + hexd[fallback & 0xF] : "?";
        std::string u = "\\u" + std::to_string(int(int16_t(uint16_t(v))));
        out += u;
        if (uc > 0)
            out += f + std::string(std::size_t(uc - 1), '?');
        else if (i < text.size() && (text[i] == ' ' || (text[i] >= '0' && text[i] <= '9')))
            out += ' ';   // without a fallback a blank or digit would be taken into the word
    };
    while (i < text.size())
    {
        const char32_t c = nextUtf8(text, i);
        if (c == '\\' || c == '{' || c == '}')
        {
            out += '\\';
            out += char(c);
        }
        else if (c == '\n' || c == '\t')
        {
            // The blank delimits the word only when text follows in this run; the same
            // bytes come out when the word is read back as a control word.
            out += c == '\n' ? "\\line" : "\\tab";
            if (i < text.size() && text[i] != '\n' && text[i] != '\t')
                out += ' ';
        }
        else if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else if (c < 0x20)
            unicode(unsigned(c), -1);
        else if (c > 0xFFFF)
        {
            const unsigned v = unsigned(c) - 0x10000;
            unicode(0xD800 + (v >> 10), -1);
            unicode(0xDC00 + (v & 0x3FF), -1);
        }
        else
            unicode(unsigned(c), cp.byteOf(c));
    }
}

bool endsLine(const RtfNode& n)
{
    return n.kind == RtfNode::Kind::Word && (n.word == "par" || n.word == "row" || n.word == "sect" || n.word == "page");
}

void writeNode(std::string& out, const RtfNode& n, std::size_t& lineStart, int uc, RtfCodePages& cp)
{
    switch (n.kind)
    {
    case RtfNode::Kind::Group: {
        // Neighbouring runs (macro filling may empty some) are written as one.
        std::vector<RtfNode> kids;
        kids.reserve(n.children.size());
        for (const RtfNode& c : n.children)
        {
            if (c.kind == RtfNode::Kind::Text)
            {
                if (c.text.empty())
                    continue;
                if (!kids.empty() && kids.back().kind == RtfNode::Kind::Text)
                {
                    kids.back().text += c.text;
                    continue;
                }
            }
            kids.push_back(c);
        }
        // A group that began with text whose text is gone (a macro filled with its run)
        // must not read back as a destination: an empty group goes first.
        if (!n.isDestination() && !kids.empty() && marksDestination(kids.front()))
            kids.insert(kids.begin(), RtfNode::group());
        out += '{';
        cp.open();
        for (std::size_t i = 0; i < kids.size(); ++i)
        {
            const RtfNode& c = kids[i];
            if (c.isWord("uc") && c.hasParam)
                uc = std::clamp(c.param, 0, 16);   // as the reader bounds it
            if (c.kind == RtfNode::Kind::Word)
                cp.word(c);
            writeNode(out, c, lineStart, uc, cp);
            if (c.kind == RtfNode::Kind::Word)
            {
                // Tabs and line breaks are written as control words, which need no blank.
                const bool nextText = i + 1 < kids.size() && kids[i + 1].kind == RtfNode::Kind::Text &&
                                      kids[i + 1].text[0] != '\n' && kids[i + 1].text[0] != '\t';
                if (endsLine(c))
                {
                    // A line break is a delimiter and is not text.
                    out += "\r\n";
                    lineStart = out.size();
                }
                else if (nextText)
                    out += ' ';
            }
        }
        out += '}';
        cp.close();
        if (out.size() - lineStart > 200)
        {
            out += "\r\n";
            lineStart = out.size();
        }
        break;
    }
    case RtfNode::Kind::Word:
        out += '\\';
        out += n.word;
        if (n.hasParam)
            out += std::to_string(n.param);
        break;
    case RtfNode::Kind::Symbol:
        out += '\\';
        out += n.word;
        break;
    case RtfNode::Kind::Text:
        writeText(out, n.text, uc, cp);
        break;
    case RtfNode::Kind::Binary:
        out += "\\bin" + std::to_string(n.text.size()) + " ";
        out += n.text;
        break;
    }
}

bool isGeneratorGroup(const RtfNode& g)
{
    return g.kind == RtfNode::Kind::Group && g.children.size() >= 2 && g.children[0].kind == RtfNode::Kind::Symbol &&
           g.children[0].word == "*" && g.children[1].isWord("generator");
}

// Paragraph and cell ends break runs: a macro call never spans them.
bool breaksRun(const RtfNode& n)
{
    return n.kind == RtfNode::Kind::Word &&
           (n.word == "par" || n.word == "line" || n.word == "cell" || n.word == "row" || n.word == "sect" ||
            n.word == "page" || n.word == "nestcell");
}

void collectRuns(RtfNode& g, std::vector<std::vector<RtfNode*>>& lines)
{
    for (RtfNode& c : g.children)
    {
        if (c.kind == RtfNode::Kind::Group)
        {
            if (!c.isDestination())
                collectRuns(c, lines);
        }
        else if (c.kind == RtfNode::Kind::Text)
            lines.back().push_back(&c);
        else if (breaksRun(c) && !lines.back().empty())
            lines.emplace_back();
    }
}

void plain(const RtfNode& g, std::string& out)
{
    for (const RtfNode& c : g.children)
    {
        if (c.kind == RtfNode::Kind::Group)
        {
            if (!c.isDestination())
                plain(c, out);
        }
        else if (c.kind == RtfNode::Kind::Text)
            out += c.text;
        else if (c.isWord("par") || c.isWord("line") || c.isWord("row") || c.isWord("page") || c.isWord("sect"))
            out += '\n';
        else if (c.isWord("cell") || c.isWord("tab"))
            out += '\t';
    }
}

}  // namespace

bool RtfNode::isDestination() const
{
    return kind == Kind::Group && !children.empty() && marksDestination(children.front());
}

RtfDocument::RtfDocument() : root_(RtfNode::group()) {}

RtfDocument RtfDocument::parse(std::string_view bytes, const std::string& fileName, bool keepSource)
{
    if (keepSource && bytes.size() >= UINT32_MAX)
        keepSource = false;
    RtfDocument d;
    d.root_ = Reader(bytes, fileName, keepSource).run();
    if (keepSource)
        d.source_ = std::string(bytes);
    return d;
}

RtfDocument RtfDocument::load(const std::string& path, bool keepSource)
{
    std::string bytes;
    try
    {
        bytes = core::readFileBytes(path);
    }
    catch (const core::Exception& e)
    {
        throw ERtfError("Błąd pliku RTF \"" + path + "\": nie można odczytać pliku (" + e.what() + ")");
    }
    return parse(bytes, path, keepSource);
}

RtfDocument RtfDocument::blank()
{
    return parse("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
                 "{\\f1\\froman\\fcharset238 Times New Roman;}{\\f2\\fmodern\\fcharset238 Courier New;}}"
                 "{\\colortbl;\\red0\\green0\\blue0;}"
                 "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\deftab709\n}",
                 "<nowy dokument>");
}

std::string RtfDocument::write() const
{
    RtfNode root = root_;
    auto& kids = root.children;
    RtfNode gen = RtfNode::group();
    RtfNode star;
    star.kind = RtfNode::Kind::Symbol;
    star.word = "*";
    gen.children = {star, RtfNode::control("generator"), RtfNode::plain(std::string(kGenerator) + ";")};
    auto old = std::find_if(kids.begin(), kids.end(), isGeneratorGroup);
    if (old != kids.end())
        *old = gen;
    else
    {
        // After the header tables, before the first text of the body.
        std::size_t at = 0;
        for (std::size_t i = 0; i < kids.size(); ++i)
        {
            if (kids[i].kind == RtfNode::Kind::Text || (kids[i].kind == RtfNode::Kind::Group && !kids[i].isDestination()))
                break;
            if (kids[i].kind == RtfNode::Kind::Group)
            {
                const RtfNode& f = kids[i].children.front();
                if (f.isWord("fonttbl") || f.isWord("colortbl") || f.isWord("stylesheet") || f.isWord("filetbl") ||
                    f.isWord("listtable") || f.isWord("listoverridetable"))
                    at = i + 1;
            }
            else if (at == 0)
                at = i + 1;
        }
        kids.insert(kids.begin() + std::ptrdiff_t(at), gen);
    }
    std::string out;
    std::size_t lineStart = 0;
    RtfCodePages cp;
    writeNode(out, root, lineStart, 1, cp);
    out += "\r\n";
    return out;
}

void RtfDocument::save(const std::string& path) const
{
    core::writeFileBytes(path, write());
}

std::vector<std::string> RtfDocument::fillMacros(const MacroResolver& resolve)
{
    std::vector<std::string> unresolved;
    std::vector<std::vector<RtfNode*>> lines(1);
    collectRuns(root_, lines);
    for (auto& runs : lines)
    {
        std::string s;
        std::vector<std::size_t> starts;
        for (RtfNode* r : runs)
        {
            starts.push_back(s.size());
            s += r->text;
        }
        struct Repl {
            std::size_t a, b;
            std::string value;
        };
        std::vector<Repl> repl;
        std::size_t i = 0;
        while ((i = s.find('@', i)) != std::string::npos)
        {
            const std::size_t open = s.find_first_of("(|@", i + 1);
            if (open == std::string::npos || s[open] == '@' || open - i > 64)
            {
                ++i;
                continue;
            }
            const std::size_t close = s.find(s[open] == '(' ? ')' : '|', open + 1);
            if (close == std::string::npos)
            {
                ++i;
                continue;
            }
            std::string name = core::Trim(s.substr(i + 1, open - i - 1));
            if (!name.empty() && name[0] == '%')
                name = core::Trim(name.substr(1));
            name = core::AnsiUpperCase(name);
            const std::string arg = s.substr(open + 1, close - open - 1);
            if (std::optional<std::string> v = name.empty() ? std::nullopt : resolve(name, arg))
            {
                repl.push_back({i, close + 1, std::move(*v)});
                i = close + 1;
            }
            else
            {
                if (!name.empty())
                    unresolved.push_back(name);
                ++i;
            }
        }
        auto nodeAt = [&](std::size_t off) {
            std::size_t k = std::size_t(std::upper_bound(starts.begin(), starts.end(), off) - starts.begin()) - 1;
            // Skip empty runs that share the offset.
            while (k + 1 < runs.size() && starts[k + 1] == off)
                ++k;
            return k;
        };
        for (auto it = repl.rbegin(); it != repl.rend(); ++it)
        {
            const std::size_t ia = nodeAt(it->a), ib = nodeAt(it->b - 1);
            if (ia == ib)
                runs[ia]->text.replace(it->a - starts[ia], it->b - it->a, it->value);
            else
            {
                runs[ia]->text = runs[ia]->text.substr(0, it->a - starts[ia]) + it->value;
                for (std::size_t k = ia + 1; k < ib; ++k)
                    runs[k]->text.clear();
                runs[ib]->text.erase(0, it->b - starts[ib]);
            }
        }
    }
    return unresolved;
}

std::string RtfDocument::plainText() const
{
    std::string out;
    plain(root_, out);
    return out;
}

void RtfDocument::addParagraph(const std::string& text, const std::vector<RtfNode>& format)
{
    auto& kids = root_.children;
    kids.push_back(RtfNode::control("pard"));
    kids.push_back(RtfNode::control("plain"));
    for (const RtfNode& f : format)
        kids.push_back(f);
    kids.push_back(RtfNode::plain(text));
    kids.push_back(RtfNode::control("par"));
}

}  // namespace prn
