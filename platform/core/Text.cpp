/*
 * Handles UTF-8 text by code points: decoding, counting, cutting, case mapping, Polish ordering,
 * padding, wrapping and replacing. Nearly everything rests on utf8Next, which turns a malformed
 * byte into one U+FFFD and moves on, so damaged text still has a defined length and order.
 * Positions seen by callers are 1-based characters, and charOffset converts them to byte offsets.
 * Ordering goes through weightOf, used both by collate for direct comparison and by
 * AppendCollationKey for byte keys; the two must change together or keys and comparisons will
 * disagree.
 */
#include "core/Text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace core {

// --- UTF-8 -------------------------------------------------------------------------------

char32_t utf8Next(std::string_view s, std::size_t& pos)
{
    // pos must lie inside s. It moves forward on every path, by the whole sequence or by one byte
    // on an error, which is what ends the callers' loops. Example: C5 82 gives 5 << 6 | 2 = 0x142.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text costs only its first byte; the bytes after it are
    // then judged on their own.
    if (pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length: C0 80 decodes to 0, below the two-byte minimum
    // 0x80, and is rejected.
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return cp;
}

void utf8Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // A surrogate has no UTF-8 form, so U+FFFD is written in its place.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // The recursion ends at once, since 0xFFFD takes the three-byte branch.
        utf8Append(out, 0xFFFD);
    }
}

std::u32string toU32(std::string_view utf8)
{
    std::u32string r;
    // The byte count is an upper bound, as each character uses at least one byte.
    r.reserve(utf8.size());
    for (std::size_t p = 0; p < utf8.size();)
        r += utf8Next(utf8, p);
    return r;
}

std::string fromU32(std::u32string_view text)
{
    std::string r;
    r.reserve(text.size());
    for (char32_t c : text)
        utf8Append(r, c);
    return r;
}

bool isValidUtf8(std::string_view s)
{
    for (std::size_t p = 0; p < s.size();) {
        const std::size_t before = p;
        // A genuine U+FFFD in the text occupies three bytes while an error advances by one, so the
        // distance tells them apart.
        if (utf8Next(s, p) == 0xFFFD && p - before != 3)
            return false;
    }
    return true;
}

// --- counting ----------------------------------------------------------------------------

std::size_t charLength(std::string_view s)
{
    // A malformed byte counts as one character, in step with charOffset and toU32.
    std::size_t n = 0;
    for (std::size_t p = 0; p < s.size(); ++n)
        utf8Next(s, p);
    return n;
}

std::size_t charOffset(std::string_view s, std::size_t index)
{
    // An index beyond the end yields s.size(), so callers can use the result in substr without a
    // range check.
    std::size_t p = 0;
    for (std::size_t i = 0; i < index && p < s.size(); ++i)
        utf8Next(s, p);
    return p;
}

std::string charCopy(std::string_view s, long pos1Based, long count)
{
    // A start below 1 moves to 1 without shortening count, so position -2 with count 3 still
    // copies the first three characters.
    if (pos1Based < 1)
        pos1Based = 1;
    if (count <= 0)
        return {};
    const std::size_t b = charOffset(s, static_cast<std::size_t>(pos1Based - 1));
    if (b >= s.size())
        return {};
    // The second offset is counted from b, not from the start. For "żółw", position 2 and count 2,
    // b is 2 and e is 2 + 4 = 6, giving "ół".
    const std::size_t e = b + charOffset(s.substr(b), static_cast<std::size_t>(count));
    return std::string(s.substr(b, e - b));
}

std::string charLeft(std::string_view s, long count) { return charCopy(s, 1, count); }

std::string charRight(std::string_view s, long count)
{
    const long len = static_cast<long>(charLength(s));
    if (count >= len)
        return std::string(s);
    // With 5 characters and count 2 the copy starts at 4; a zero or negative count comes back
    // empty from charCopy.
    return charCopy(s, len - count + 1, count);
}

long charPos(std::string_view sub, std::string_view s, long startPos)
{
    if (sub.empty())
        return 0;
    if (startPos < 1)
        startPos = 1;
    const std::size_t from = charOffset(s, static_cast<std::size_t>(startPos - 1));
    // Searching bytes is enough, because in valid UTF-8 a match cannot begin in the middle of a
    // character. Only the start and the result are converted between characters and bytes; 0 means
    // not found.
    const std::size_t at = s.find(sub, from);
    if (at == std::string_view::npos)
        return 0;
    return static_cast<long>(charLength(s.substr(0, at))) + 1;
}

std::string charDelete(std::string_view s, long pos1Based, long count)
{
    // Unlike charCopy, a position below 1 is not moved to 1: the text is returned unchanged.
    if (pos1Based < 1 || count <= 0)
        return std::string(s);
    const std::size_t b = charOffset(s, static_cast<std::size_t>(pos1Based - 1));
    if (b >= s.size())
        return std::string(s);
    const std::size_t e = b + charOffset(s.substr(b), static_cast<std::size_t>(count));
    std::string r(s.substr(0, b));
    r += s.substr(e);
    return r;
}

std::string charAt(std::string_view s, long pos1Based) { return charCopy(s, pos1Based, 1); }

// --- trim --------------------------------------------------------------------------------

namespace {
// The cast matters where char is signed: bytes of multi-byte characters would be negative there
// and be trimmed as blanks.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }
} // namespace

std::string Trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isBlankOrControl(s[b]))
        ++b;
    // The bound e > b stops the second loop at the first one's end, so an all-blank text gives an
    // empty result.
    while (e > b && isBlankOrControl(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s)
{
    std::size_t b = 0;
    while (b < s.size() && isBlankOrControl(s[b]))
        ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s)
{
    std::size_t e = s.size();
    while (e > 0 && isBlankOrControl(s[e - 1]))
        --e;
    return std::string(s.substr(0, e));
}

// --- case --------------------------------------------------------------------------------

char32_t upperChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // Latin-1 pairs lie 0x20 apart; 0xF7 is the division sign and has no upper case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    // In this block the capital is the even code, so clearing the lowest bit finds it: 0x105
    // becomes 0x104.
    if (c >= 0x100 && c <= 0x137)
        return c & ~char32_t(1);
    // Here the capital is the odd code instead, hence c - 1 for even ones: 0x142 becomes 0x141.
    // Applying the neighbouring rule would pair the wrong letters.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177)
        return c & ~char32_t(1);
    // Final sigma, 0x3C2, is left out because 0x20 below it there is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 0x20;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

char32_t lowerChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // The ranges mirror upperChar; 0xD7 is the multiplication sign. A pair added to one function
    // belongs in the other too, since collate and isLetter use both.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x137)
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177)
        return c | 1;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 0x20;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

namespace {
template <class F>
std::string mapChars(std::string_view s, F f)
{
    std::string r;
    r.reserve(s.size());
    for (std::size_t p = 0; p < s.size();) {
        const auto b = static_cast<unsigned char>(s[p]);
        // ASCII bytes skip decoding, but f still sees them as code points.
        if (b < 0x80) {
            r += static_cast<char>(f(b));
            ++p;
            continue;
        }
        const std::size_t start = p;
        const char32_t c = utf8Next(s, p);
        // An advance of one byte marks a decoding error; a real U+FFFD advances by three and is
        // written back normally.
        if (c == 0xFFFD && p - start == 1) {
            r += s[start]; // keep a stray byte as it stands
            continue;
        }
        utf8Append(r, f(c));
    }
    return r;
}
} // namespace

std::string AnsiUpperCase(std::string_view s) { return mapChars(s, upperChar); }
std::string AnsiLowerCase(std::string_view s) { return mapChars(s, lowerChar); }

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    // Only ASCII letters change. Bytes from 0x80 up are left alone, so multi-byte characters stay
    // intact.
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return r;
}

std::string LowerCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return r;
}

// --- Polish collation ---------------------------------------------------------------------

namespace {

// The rank of one character on two levels: secondary values matter only when the primaries of the
// whole texts agree.
struct Weight {
    std::uint32_t primary;
    std::uint32_t secondary;
};

// Base letter and accent of the upper-case Latin letters Windows-1250 holds. Polish letters
// with diacritics are letters of their own (primary difference); other accents only break
// ties (secondary difference).
struct Accented {
    char32_t upper;
    char base;
    // Added to the base letter's primary weight, whose step of 4 leaves room for ranks 1 to 3.
    std::uint8_t polishRank; // 0: accent is secondary
    std::uint8_t accent;
};
// Only capitals are listed, because weightOf converts to upper case before searching.
constexpr Accented kAccented[] = {
    {0x104, 'A', 1, 0}, {0x106, 'C', 1, 0}, {0x118, 'E', 1, 0}, {0x141, 'L', 1, 0},
    {0x143, 'N', 1, 0}, {0xD3, 'O', 1, 0},  {0x15A, 'S', 1, 0}, {0x179, 'Z', 1, 0},
    {0x17B, 'Z', 2, 0}, {0xC1, 'A', 0, 1},  {0xC2, 'A', 0, 2},  {0x102, 'A', 0, 3},
    {0xC4, 'A', 0, 4},  {0xC7, 'C', 0, 1},  {0x10C, 'C', 0, 2}, {0x10E, 'D', 0, 1},
    {0x110, 'D', 0, 2}, {0xC9, 'E', 0, 1},  {0xCB, 'E', 0, 2},  {0x11A, 'E', 0, 3},
    {0xCD, 'I', 0, 1},  {0xCE, 'I', 0, 2},  {0x139, 'L', 0, 1}, {0x13D, 'L', 0, 2},
    {0x147, 'N', 0, 1}, {0xD4, 'O', 0, 1},  {0x150, 'O', 0, 2}, {0xD6, 'O', 0, 3},
    {0x154, 'R', 0, 1}, {0x158, 'R', 0, 2}, {0x160, 'S', 0, 1}, {0x15E, 'S', 0, 2},
    {0x162, 'T', 0, 1}, {0x164, 'T', 0, 2}, {0xDA, 'U', 0, 1},  {0x16E, 'U', 0, 2},
    {0x170, 'U', 0, 3}, {0xDC, 'U', 0, 4},  {0xDD, 'Y', 0, 1},  {0x17D, 'Z', 0, 3},
};

Weight weightOf(char32_t c)
{
    const char32_t u = upperChar(c);
    // Letters are 4 apart so Polish ones fit between: L is 0x1002C, Ł is 0x1002D and M is 0x10030.
    if (u >= 'A' && u <= 'Z')
        return {0x10000u + (u - 'A') * 4u, 0};
    // Digits sit above the characters below 0x8000 and under the letters.
    if (u >= '0' && u <= '9')
        return {0x8000u + (u - '0'), 0};
    for (const auto& a : kAccented)
        if (a.upper == u)
            return {0x10000u + static_cast<std::uint32_t>(a.base - 'A') * 4u + a.polishRank,
                    a.accent};
    if (u == 0xDF) // sharp s sorts as s
        return {0x10000u + ('S' - 'A') * 4u, 5};
    // Other characters keep code point order. Those from 0x8000 up are lifted past the letters, as
    // their bare codes would overlap the digit and letter weights.
    if (u < 0x8000)
        return {u, 0};
    return {0x20000u + u, 0};
}

int collate(std::string_view a, std::string_view b, bool caseSensitive)
{
    const std::u32string ua = toU32(a), ub = toU32(b);
    const std::size_t n = std::min(ua.size(), ub.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Case plays no part here, since weightOf gives both cases of a letter the same weight.
        const auto wa = weightOf(ua[i]).primary, wb = weightOf(ub[i]).primary;
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // Length is decided before accents, so a text that is a prefix of another comes first whatever
    // its accents. The loops below can rely on equal lengths.
    if (ua.size() != ub.size())
        return ua.size() < ub.size() ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto wa = weightOf(ua[i]).secondary, wb = weightOf(ub[i]).secondary;
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (caseSensitive) {
        for (std::size_t i = 0; i < n; ++i) {
            // A character counts as lower case only if it also has a different capital; otherwise
            // digits and punctuation would count too. Lower case sorts first, so "a" precedes "A".
            const bool la = lowerChar(ua[i]) == ua[i] && upperChar(ua[i]) != ua[i];
            const bool lb = lowerChar(ub[i]) == ub[i] && upperChar(ub[i]) != ub[i];
            if (la != lb)
                return la ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

namespace {

// Primary weights renumbered densely (same order), so that nearly every character takes two
// bytes of a key: 1..0x8000 below the digits, then digits, letters, and the rest.
std::uint32_t densePrimary(std::uint32_t w)
{
    // The + 1 keeps the value 0 free for the 00 00 that ends the primary level; even a NUL
    // character becomes 00 01.
    if (w < 0x8000)
        return w + 1;
    if (w < 0x10000)
        return 0x8001 + (w - 0x8000);
    // The highest letter weight, that of Ż, becomes 0x8166, so letters stay below the 0x8200 base
    // of the last range.
    if (w < 0x20000)
        return 0x8100 + (w - 0x10000);
    return 0x8200 + (w - 0x20000);
}

void appendPrimary(std::string& out, std::uint32_t d)
{
    // Two-byte units begin with FE at most, which leaves FF as an unambiguous mark. U+FFFD has
    // dense weight 0x181FD and is written as FF 00 82 FD.
    if (d < 0xFF00) {
        out += static_cast<char>(d >> 8);
        out += static_cast<char>(d);
    } else { // 0xFF and three bytes: above every two-byte unit
        d -= 0xFF00;
        out += '\xFF';
        out += static_cast<char>(d >> 16);
        out += static_cast<char>(d >> 8);
        out += static_cast<char>(d);
    }
}

// Holds the dense weights of ASCII, computed once, so common text needs no table search; they stay
// below 0xFF00 and so fit the two-byte form.
struct AsciiKeys {
    std::uint16_t primary[128];
    AsciiKeys()
    {
        for (char32_t c = 0; c < 128; ++c)
            primary[c] = static_cast<std::uint16_t>(densePrimary(weightOf(c).primary));
    }
};

} // namespace

// Appends to out, keeping what it already holds. Keys must be compared as unsigned bytes and built
// with the same caseSensitive value. With case, "Ab" gives 81 00 81 04, then 00 00, then 00 for no
// accents, then 02 01 03.
void AppendCollationKey(std::string& out, std::string_view text, bool caseSensitive)
{
    // The levels collate() compares, one after another: primary weights (then 00 00, below
    // every weight), secondary weights, case. The last two levels leave out their trailing
    // run of the usual value and end with a byte that sorts as that run would, so ASCII
    // text costs two bytes there.
    static const AsciiKeys ascii;
    bool plain = true;
    // Both hold the index just past the last character that differs from the usual value; 0 means
    // there is none and that level writes just its end byte.
    std::size_t lastAccent = 0, lastLower = 0;
    for (std::size_t p = 0; p < text.size();) {
        const auto b = static_cast<unsigned char>(text[p]);
        if (b < 0x80) {
            ++p;
            out += static_cast<char>(ascii.primary[b] >> 8);
            out += static_cast<char>(ascii.primary[b]);
        } else {
            plain = false;
            appendPrimary(out, densePrimary(weightOf(utf8Next(text, p)).primary));
        }
    }
    out += '\0';
    out += '\0';
    if (!plain) {
        std::size_t i = 0;
        for (std::size_t p = 0; p < text.size(); ++i)
            if (weightOf(utf8Next(text, p)).secondary != 0)
                lastAccent = i + 1;
        i = 0;
        // Adding 1 lifts an unaccented character above the closing 0 byte.
        for (std::size_t p = 0; p < text.size() && i < lastAccent; ++i)
            out += static_cast<char>(weightOf(utf8Next(text, p)).secondary + 1);
    }
    out += '\0'; // padding with secondary 0, the lowest
    if (caseSensitive) {
        // 1 lower-case letter (first), 2 anything else; the trailing run of 2s is left out
        // and the end byte 3 sorts above both, as that run would against a 1.
        auto isLower = [](char32_t c) { return lowerChar(c) == c && upperChar(c) != c; };
        std::size_t i = 0;
        for (std::size_t p = 0; p < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[p]);
            // The comma expression advances p for ASCII; utf8Next does so in the other branch.
            const bool lower = b < 0x80 ? (++p, b >= 'a' && b <= 'z') : isLower(utf8Next(text, p));
            if (lower)
                lastLower = i + 1;
        }
        i = 0;
        for (std::size_t p = 0; p < text.size() && i < lastLower; ++i) {
            const auto b = static_cast<unsigned char>(text[p]);
            const bool lower = b < 0x80 ? (++p, b >= 'a' && b <= 'z') : isLower(utf8Next(text, p));
            out += lower ? '\1' : '\2';
        }
        out += '\3';
    }
}

int AnsiCompareText(std::string_view a, std::string_view b) { return collate(a, b, false); }
bool AnsiSameText(std::string_view a, std::string_view b)
{
    // Field and key names are mostly ASCII: compare them without decoding.
    bool ascii = a.size() == b.size();
    // The first byte outside ASCII leaves the decision to collate; an ASCII difference before it
    // already settles the answer.
    for (std::size_t i = 0; ascii && i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) {
            ascii = false;
            break;
        }
        if (x != y && (x | 0x20) != (y | 0x20))
            return false;
        // Setting bit 0x20 also makes pairs such as '[' and '{' look equal, so the folded byte
        // must be a letter.
        if (x != y && !((x | 0x20) >= 'a' && (x | 0x20) <= 'z'))
            return false;
    }
    if (ascii)
        return true;
    // collate can return 0 only for equal character counts, so differing counts answer without
    // computing weights.
    if (a.size() != b.size() && charLength(a) != charLength(b))
        return false;
    return collate(a, b, false) == 0;
}
int AnsiCompareStr(std::string_view a, std::string_view b) { return collate(a, b, true); }

int CompareText(std::string_view a, std::string_view b)
{
    // Folds ASCII letters only and otherwise compares code points, so Polish letters sort after Z
    // and their two cases differ.
    const std::u32string ua = toU32(a), ub = toU32(b);
    const std::size_t n = std::min(ua.size(), ub.size());
    for (std::size_t i = 0; i < n; ++i) {
        char32_t x = ua[i], y = ub[i];
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (ua.size() == ub.size())
        return 0;
    return ua.size() < ub.size() ? -1 : 1;
}

// Polish letters match in either case here, whereas CompareText tells "Ł" from "ł".
bool SameText(std::string_view a, std::string_view b) { return AnsiSameText(a, b); }

// --- padding ---------------------------------------------------------------------------

std::string StringOfChar(char32_t c, long count)
{
    // The character is encoded once and its bytes repeated; a count of zero or less gives an empty
    // text.
    std::string one;
    utf8Append(one, c);
    std::string r;
    for (long i = 0; i < count; ++i)
        r += one;
    return r;
}

std::string padRight(std::string_view s, long length, char32_t fill)
{
    if (length <= 0)
        return {};
    const long len = static_cast<long>(charLength(s));
    // The result has exactly length characters, so longer text is cut on the right.
    if (len >= length)
        return charLeft(s, length);
    return std::string(s) + StringOfChar(fill, length - len);
}

std::string padLeft(std::string_view s, long length, char32_t fill)
{
    if (length <= 0)
        return {};
    const long len = static_cast<long>(charLength(s));
    // Too long a text loses its right end here as well, not its left; otherwise "7" with length 3
    // and fill '0' becomes "007".
    if (len >= length)
        return charLeft(s, length);
    return StringOfChar(fill, length - len) + std::string(s);
}

std::string wrapText(std::string_view s, long width, std::string_view lineBreak)
{
    // With a width of 0 the inner loop would cut nothing and never end.
    if (width < 1)
        width = 1;
    std::string out;
    // Split into existing lines first (CR LF, CR or LF).
    std::size_t p = 0;
    bool firstLine = true;
    while (p <= s.size()) {
        std::size_t e = s.find_first_of("\r\n", p);
        const std::string_view line = s.substr(p, e == std::string_view::npos ? std::string_view::npos : e - p);
        if (!firstLine)
            out += lineBreak;
        firstLine = false;
        std::u32string rest = toU32(line);
        bool firstPiece = true;
        while (static_cast<long>(rest.size()) > width) {
            // The search starts at index width, so a blank right after a full piece counts: "Hello
            // world" at width 5 splits into "Hello" and "world".
            std::size_t cut = rest.rfind(U' ', static_cast<std::size_t>(width));
            std::size_t next;
            // With no blank, or only one at the very start, the word is cut at width; cutting at 0
            // would produce an empty piece.
            if (cut == std::u32string::npos || cut == 0) {
                cut = static_cast<std::size_t>(width);
                next = cut;
            } else {
                // The blank at the break is dropped, belonging to neither piece.
                next = cut + 1;
            }
            if (!firstPiece)
                out += lineBreak;
            out += fromU32(rest.substr(0, cut));
            rest.erase(0, next);
            firstPiece = false;
        }
        if (!firstPiece)
            out += lineBreak;
        out += fromU32(rest);
        if (e == std::string_view::npos)
            break;
        // CR LF is stepped over as one line end, so it does not produce an extra empty line.
        p = e + ((s[e] == '\r' && e + 1 < s.size() && s[e + 1] == '\n') ? 2 : 1);
        if (p == s.size()) {
            out += lineBreak;
            break;
        }
    }
    return out;
}

// --- misc --------------------------------------------------------------------------------

std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to)
{
    // An empty pattern would match at every position without moving p forward.
    if (from.empty())
        return std::string(s);
    std::string r;
    std::size_t p = 0;
    for (;;) {
        const std::size_t at = s.find(from, p);
        if (at == std::string_view::npos)
            break;
        r += s.substr(p, at - p);
        r += to;
        // The search resumes after the match in the source, so inserted text is not searched
        // again: replacing "aa" by "b" in "aaa" gives "ba".
        p = at + from.size();
    }
    r += s.substr(p);
    return r;
}

std::string StringReplaceAllIgnoreCase(std::string_view s, std::string_view from, std::string_view to)
{
    if (from.empty())
        return std::string(s);
    // Compared character by character: the two cases of a letter may differ in UTF-8 length.
    const std::u32string text = toU32(s);
    std::u32string key = toU32(from);
    for (auto& c : key)
        c = upperChar(c);
    std::string r;
    std::size_t i = 0;
    while (i < text.size()) {
        // The length test comes first and guards the reads of text[i + k] near the end.
        bool hit = i + key.size() <= text.size();
        for (std::size_t k = 0; hit && k < key.size(); ++k)
            hit = upperChar(text[i + k]) == key[k];
        if (hit) {
            r += to;
            i += key.size();
        } else {
            utf8Append(r, text[i]);
            ++i;
        }
    }
    return r;
}

std::string QuotedStr(std::string_view s, char quote)
{
    std::string r(1, quote);
    for (char c : s) {
        r += c;
        // A quote inside the text is doubled, so it's becomes 'it''s' with a single quote as the
        // mark.
        if (c == quote)
            r += quote;
    }
    r += quote;
    return r;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool endsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

bool isLetter(char32_t c)
{
    // A letter is recognised by having another case, with sharp s as the exception; characters
    // outside the ranges of upperChar and lowerChar give false.
    return upperChar(c) != c || lowerChar(c) != c || c == 0xDF;
}

} // namespace core
