#include "net/XmlLite.h"

#include "net/NetError.h"

#include <cstdint>

namespace net {

namespace {

constexpr int kMaxDepth = 256;

[[noreturn]] void fail(const std::string& why)
{
    throw NetError(NetError::Kind::Protocol, "Nieprawidłowy dokument XML w odpowiedzi serwera: " + why);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar(char c)
{
    auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == '.' || c == ':' || u >= 0x80;
}

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool allowedChar(std::uint32_t cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD)
           || (cp >= 0x10000 && cp <= 0x10FFFF);
}

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    XmlNode document()
    {
        if (s_.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
        misc(true);
        if (!peek('<'))
            fail("brak elementu głównego");
        XmlNode root;
        element(root, 0);
        misc(false);
        if (pos_ != s_.size())
            fail("dane za elementem głównym");
        return root;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;

    bool peek(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    bool peek(std::string_view t) const { return s_.substr(pos_).starts_with(t); }
    void skipSpace()
    {
        while (pos_ < s_.size() && isSpace(s_[pos_]))
            ++pos_;
    }
    void expect(char c)
    {
        if (!peek(c))
            fail(std::string("oczekiwano znaku '") + c + "'");
        ++pos_;
    }
    std::string_view until(std::string_view end, const char* what)
    {
        auto at = s_.find(end, pos_);
        if (at == std::string_view::npos)
            fail(std::string("niezakończony ") + what);
        std::string_view inner = s_.substr(pos_, at - pos_);
        pos_ = at + end.size();
        return inner;
    }

    // White space, comments and processing instructions around the root element.
    void misc(bool prolog)
    {
        for (;;) {
            skipSpace();
            if (peek("<?")) {
                pos_ += 2;
                std::string_view pi = until("?>", "instrukcja przetwarzania");
                if (prolog && pi.starts_with("xml") && (pi.size() == 3 || isSpace(pi[3])))
                    checkDeclaration(pi);
            } else if (peek("<!--")) {
                pos_ += 4;
                until("-->", "komentarz");
            } else if (peek("<!")) {
                fail("deklaracje DOCTYPE i encje nie są dopuszczalne");
            } else {
                return;
            }
        }
    }

    static void checkDeclaration(std::string_view decl)
    {
        auto at = decl.find("encoding");
        if (at == std::string_view::npos)
            return;
        auto q = decl.find_first_of("\"'", at);
        if (q == std::string_view::npos)
            fail("nieprawidłowa deklaracja XML");
        auto end = decl.find(decl[q], q + 1);
        if (end == std::string_view::npos)
            fail("nieprawidłowa deklaracja XML");
        std::string enc;
        for (char c : decl.substr(q + 1, end - q - 1))
            enc += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (enc != "utf-8" && enc != "utf8" && enc != "us-ascii")
            fail("nieobsługiwane kodowanie '" + enc + "'");
    }

    std::string name()
    {
        std::size_t start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_]))
            ++pos_;
        if (pos_ == start)
            fail("oczekiwano nazwy");
        char first = s_[start];
        if ((first >= '0' && first <= '9') || first == '-' || first == '.')
            fail("nieprawidłowa nazwa");
        return std::string(s_.substr(start, pos_ - start));
    }

    // Text up to the next '<' (or the closing quote), with references resolved.
    void text(std::string& out, char stop)
    {
        while (pos_ < s_.size() && s_[pos_] != stop) {
            char c = s_[pos_];
            if (c == '&') {
                reference(out);
            } else if (c == '<') {
                fail("znak '<' w wartości atrybutu");
            } else {
                out += c;
                ++pos_;
            }
        }
    }

    void reference(std::string& out)
    {
        ++pos_;
        auto semi = s_.find(';', pos_);
        if (semi == std::string_view::npos || semi - pos_ > 10)
            fail("niezakończone odwołanie znakowe");
        std::string_view ref = s_.substr(pos_, semi - pos_);
        pos_ = semi + 1;
        if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "amp") out += '&';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            bool hex = ref[1] == 'x';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty())
                fail("nieprawidłowe odwołanie znakowe");
            std::uint32_t cp = 0;
            for (char d : digits) {
                int v;
                if (d >= '0' && d <= '9') v = d - '0';
                else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
                else fail("nieprawidłowe odwołanie znakowe");
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                if (cp > 0x10FFFF)
                    fail("nieprawidłowe odwołanie znakowe");
            }
            if (!allowedChar(cp))
                fail("odwołanie do znaku niedozwolonego w XML");
            appendUtf8(out, cp);
        } else {
            fail("nieznana encja '" + std::string(ref) + "'");
        }
    }

    void element(XmlNode& node, int depth)
    {
        if (depth >= kMaxDepth)
            fail("zbyt głębokie zagnieżdżenie elementów");
        expect('<');
        node.name = name();
        for (;;) {
            bool spaced = pos_ < s_.size() && isSpace(s_[pos_]);
            skipSpace();
            if (peek("/>")) {
                pos_ += 2;
                return;
            }
            if (peek('>')) {
                ++pos_;
                break;
            }
            if (!spaced)
                fail("oczekiwano odstępu przed atrybutem");
            std::string attr = name();
            skipSpace();
            expect('=');
            skipSpace();
            if (!peek('"') && !peek('\''))
                fail("wartość atrybutu bez cudzysłowu");
            char quote = s_[pos_++];
            std::string value;
            text(value, quote);
            expect(quote);
            for (const auto& a : node.attributes)
                if (a.first == attr)
                    fail("powtórzony atrybut '" + attr + "'");
            node.attributes.emplace_back(std::move(attr), std::move(value));
        }
        // Content up to the matching end tag.
        for (;;) {
            if (pos_ >= s_.size())
                fail("niezakończony element '" + node.name + "'");
            if (peek("</")) {
                pos_ += 2;
                std::string closing = name();
                skipSpace();
                expect('>');
                if (closing != node.name)
                    fail("element '" + node.name + "' zamknięty znacznikiem '" + closing + "'");
                return;
            }
            if (peek("<!--")) {
                pos_ += 4;
                until("-->", "komentarz");
            } else if (peek("<![CDATA[")) {
                pos_ += 9;
                node.text += until("]]>", "blok CDATA");
            } else if (peek("<?")) {
                pos_ += 2;
                until("?>", "instrukcja przetwarzania");
            } else if (peek("<!")) {
                fail("deklaracje DOCTYPE i encje nie są dopuszczalne");
            } else if (peek('<')) {
                node.children.emplace_back();
                element(node.children.back(), depth + 1);
            } else {
                text(node.text, '<');
            }
        }
    }
};

}  // namespace

std::string_view XmlNode::localName() const
{
    std::string_view n = name;
    auto colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

const XmlNode* XmlNode::child(std::string_view local) const
{
    for (const auto& c : children)
        if (c.localName() == local)
            return &c;
    return nullptr;
}

XmlNode parseXml(std::string_view document)
{
    return Parser(document).document();
}

std::string escapeXml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\r': out += "&#13;"; break;  // would be normalised away as a raw character
        default:
            if (u < 0x20 && c != '\t' && c != '\n')
                throw NetError(NetError::Kind::Other, "Tekst zawiera znak sterujący, którego nie można przesłać w XML");
            out += c;
        }
    }
    return out;
}

}  // namespace net
