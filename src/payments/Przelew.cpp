#include "payments/Przelew.h"

#include "NOMARIS/RachunekBankowy.h"
#include "core/DateTimeFormat.h"
#include "core/NumberFormat.h"
#include "core/Text.h"
#include "core/Tokens.h"
#include "payments/Params.h"

namespace przelewy {

namespace {

bool przelewBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}

std::string przelewBezSpacji(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

// Characters [from, to) of a text, 0-based.
std::string przelewKawalek(const std::u32string& s, std::size_t from, std::size_t to)
{
    if (from >= s.size() || to <= from)
        return {};
    return core::fromU32(std::u32string_view(s).substr(from, std::min(to, s.size()) - from));
}

bool przelewZawiera(std::string_view text, std::string_view sep)
{
    return !sep.empty() && text.find(sep) != std::string_view::npos;
}

} // namespace

// --- TOsoba ---------------------------------------------------------------------------

void TOsoba::setNazwa(std::string_view p1, std::string_view p2, std::string_view p3, std::string_view p4)
{
    nazwa = core::Trim(p1) + " " + core::Trim(p2) + " " + core::Trim(p3) + " " + core::Trim(p4);
}

void TOsoba::setRachunek(std::string_view checkDigits, std::string_view account)
{
    rachunekWpisany = przelewBezSpacji(account);
    lk = std::string(checkDigits);
    nrBanku.clear();
    reszta.clear();
    core::Tokens t(rachunekWpisany, '-');
    const auto& pieces = t.items();
    if (pieces.empty())
        return;
    std::size_t cur = 0;
    if (pieces.size() >= 2 && core::charLength(pieces[0].text) == 2) {
        lk = pieces[0].text;
        cur = 1;
    }
    const std::string& piece = pieces[cur].text;
    if (core::charLength(piece) > 8) {
        nrBanku = core::charLeft(piece, 8);
        reszta = core::charCopy(piece, 9, static_cast<long>(core::charLength(piece)));
    } else {
        nrBanku = piece;
    }
    for (std::size_t i = cur + 1; i < pieces.size(); ++i)
        reszta += "-" + pieces[i].text;
}

std::string TOsoba::getRachunek(bool withCheckDigits) const
{
    return (withCheckDigits ? lk : std::string()) + nrBanku + reszta;
}

std::string TOsoba::getRachunekBezSep(bool withCheckDigits) const
{
    return (withCheckDigits ? lk : std::string()) + przelewBezSpacji(nrBanku) + przelewBezSpacji(reszta);
}

std::string TOsoba::getRachunekZKreska() const
{
    if (reszta.empty() || reszta[0] == '-')
        return nrBanku + reszta;
    return nrBanku + "-" + reszta;
}

std::string TOsoba::getNazwaLinia(int n) const
{
    if (n < 1 || n > 4)
        return {};
    const std::u32string s = core::toU32(nazwa);
    const std::size_t len = s.size();
    std::size_t start = 0; // 0-based
    std::string piece;
    for (int i = 1; i <= n; ++i) {
        if (start >= len) {
            piece.clear();
            break;
        }
        const std::size_t last = std::min(start + 34, len - 1); // window end, inclusive
        std::size_t end = last;                                  // piece end, inclusive
        if (!(last == len - 1 || przelewBlank(s[start]) || przelewBlank(s[last]))) {
            for (std::size_t p = last; p > start; --p)
                if (przelewBlank(s[p])) {
                    end = p;
                    break;
                }
        }
        piece = przelewKawalek(s, start, end + 1);
        start = end + 1;
    }
    std::u32string t = core::toU32(core::Trim(piece));
    if (!t.empty()) {
        if (t.front() == U',' || t.front() == U'-')
            t.front() = U'_';
        if (t.back() == U',' || t.back() == U'-')
            t.back() = U'_';
    }
    return core::fromU32(t);
}

// --- TPrzelew -------------------------------------------------------------------------

std::string TPrzelew::dataText(bool compact) const
{
    return core::FormatDateTime(compact ? "yyyymmdd" : "yyyy'-'mm'-'dd", data);
}

std::string TPrzelew::dataText(std::string_view pattern) const
{
    return core::FormatDateTime(pattern, data);
}

// --- tags -----------------------------------------------------------------------------

namespace {

// Byte offset just past "<name:", npos when absent.
std::size_t przelewTagStart(std::string_view text, std::string_view name)
{
    if (name.empty())
        return std::string_view::npos;
    std::string open(1, '<');
    open.append(name).push_back(':');
    const std::size_t at = text.find(open);
    return at == std::string_view::npos ? at : at + open.size();
}

} // namespace

std::string getTag(std::string_view text, std::string_view name)
{
    const std::size_t from = przelewTagStart(text, name);
    if (from == std::string_view::npos)
        return {};
    const std::size_t to = text.find('>', from);
    return core::Trim(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
}

void setTag(std::string& text, std::string_view name, std::string_view value)
{
    const std::string v = core::Trim(value);
    const std::size_t from = przelewTagStart(text, name);
    if (from == std::string::npos) {
        text.push_back('<');
        text.append(name).append(":").append(v).push_back('>');
        return;
    }
    const std::size_t to = text.find('>', from);
    if (to == std::string::npos)
        text = text.substr(0, from) + v + ">";
    else
        text.replace(from, to - from, v);
}

bool hasTaxTags(std::string_view text)
{
    for (const char* tag : {TAG_NIP, TAG_ID, TAG_OK, TAG_SF, TAG_TY, TAG_IN})
        if (przelewTagStart(text, tag) != std::string_view::npos)
            return true;
    return false;
}

std::string tytulPodatkowy(const TPrzelew& order)
{
    if (!hasTaxTags(order.tytul))
        return order.tytul;
    std::string out;
    for (const char* tag : {TAG_NIP, TAG_ID, TAG_OK, TAG_SF, TAG_TY})
        out += getTag(order.tytul, tag);
    return out;
}

std::string kodOsoby(int kind)
{
    switch (kind) {
    case OSOBA_DLUZNIK: return "D";
    case OSOBA_WIERZYCIEL: return "W";
    default: return {};
    }
}

bool czyPodatkowy(int formTypeIndex)
{
    return formTypeIndex == 6 || formTypeIndex == 7;
}

// --- lines ----------------------------------------------------------------------------

std::string zawijaj(std::string_view text, int count, int width, std::string_view separator)
{
    const std::string_view sep = ustawienia.pominSepPel && przelewZawiera(text, separator) ? std::string_view() : separator;
    const std::u32string s = core::toU32(text);
    const std::size_t len = s.size();
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::string out;
    std::size_t start = 0; // 0-based
    for (int i = 0; i < count; ++i) {
        std::string line;
        if (w == 0 || start + w > len) {
            line = przelewKawalek(s, start, len);
            start = std::max(start, len);
        } else {
            const std::size_t last = start + w - 1;
            std::size_t brk = last;
            for (std::size_t p = last; p > start; --p)
                if (s[p] == U' ') {
                    brk = p;
                    break;
                }
            line = przelewKawalek(s, start, brk + 1);
            start = brk + 1;
        }
        out += core::Trim(line);
        out += sep;
    }
    return out;
}

std::string polaczLinie(int width, std::string_view t1, std::string_view t2, std::string_view t3,
                        std::string_view t4, std::string_view separator)
{
    const bool drop = ustawienia.pominSepPel &&
                      (przelewZawiera(t1, separator) || przelewZawiera(t2, separator) ||
                       przelewZawiera(t3, separator) || przelewZawiera(t4, separator));
    const std::string_view sep = drop ? std::string_view() : separator;
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::string out;
    std::u32string carry;
    for (std::string_view t : {t1, t2, t3}) {
        const std::u32string x = carry + core::toU32(t);
        if (x.size() > w) {
            out += core::fromU32(std::u32string_view(x).substr(0, w));
            carry = x.substr(w);
        } else {
            out += core::fromU32(x);
            carry.clear();
        }
        out += sep;
    }
    const std::u32string x = carry + core::toU32(t4);
    out += core::fromU32(std::u32string_view(x).substr(0, std::min(w, x.size())));
    return out;
}

bool maZnakiSterujace(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

std::string bezZnakowSterujacych(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return out;
}

std::string bladRachunku(const TOsoba& party)
{
    const std::string konto = party.getRachunekBezSep(true);
    if (nms::RachunekBankowy::normalize(konto).empty())
        return {};
    return nms::RachunekBankowy::errorText(nms::RachunekBankowy::check(konto, true, true));
}

std::string bladRachunkowZlecenia(const TPrzelew& order)
{
    for (const TOsoba* o : {&order.wierzyciel, &order.dluznik}) {
        const std::string blad = bladRachunku(*o);
        if (blad.empty())
            continue;
        std::string nazwa = "Przelew";
        if (order.id > 0)
            nazwa += " nr " + std::to_string(order.id);
        nazwa += " dla \"" + bezZnakowSterujacych(order.wierzyciel.getNazwa()) + "\" na kwotę " +
                 core::FormatFloat("0.00", order.kwota) + " zł";
        return nazwa + ": " + blad + " (rachunek " + (o == &order.wierzyciel ? "wierzyciela" : "dłużnika") + " '" +
               bezZnakowSterujacych(o->getRachunek(true)) + "').";
    }
    return {};
}

} // namespace przelewy
