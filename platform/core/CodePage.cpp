/*
 * Converts text between UTF-8 and Windows-1250 bytes, UTF-16 units or UTF-16LE bytes. The
 * conversions that read UTF-8 step through it with utf8Next, which moves the position on, and
 * those that write it build it with utf8Append. When Windows-1250 is written, a character is
 * looked up exactly first, then among the similar letters, and becomes '?' when both fail. The
 * shared state is constant tables and one reverse table filled on first use.
 */
#include "core/CodePage.h"

#include "core/Text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace core {

namespace {
// Bytes 0x80..0xFF of Windows-1250; 0 marks an unassigned byte.
constexpr char16_t kCp1250High[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};
// Latin letters without a Windows-1250 code, written as the nearest letter that has one
// (mostly the letter without its accent), so that a name stays readable.
struct Fallback {
    char16_t cp;
    char byte;
};
// Bytes above 0x7F here are Windows-1250 codes: U+0218 becomes 0xAA, which kCp1250High reads back
// as U+015E.
constexpr Fallback kFallback[] = {
    {0xC0, 'A'}, {0xC3, 'A'}, {0xC5, 'A'}, {0xC8, 'E'}, {0xCA, 'E'}, {0xCC, 'I'},
    {0xCF, 'I'}, {0xD1, 'N'}, {0xD2, 'O'}, {0xD5, 'O'}, {0xD9, 'U'}, {0xDB, 'U'},
    {0xE0, 'a'}, {0xE3, 'a'}, {0xE5, 'a'}, {0xE8, 'e'}, {0xEA, 'e'}, {0xEC, 'i'},
    {0xEF, 'i'}, {0xF1, 'n'}, {0xF2, 'o'}, {0xF5, 'o'}, {0xF9, 'u'}, {0xFB, 'u'},
    {0xFF, 'y'}, {0x100, 'A'}, {0x101, 'a'}, {0x108, 'C'}, {0x109, 'c'}, {0x10A, 'C'},
    {0x10B, 'c'}, {0x112, 'E'}, {0x113, 'e'}, {0x114, 'E'}, {0x115, 'e'}, {0x116, 'E'},
    {0x117, 'e'}, {0x11C, 'G'}, {0x11D, 'g'}, {0x11E, 'G'}, {0x11F, 'g'}, {0x120, 'G'},
    {0x121, 'g'}, {0x122, 'G'}, {0x123, 'g'}, {0x124, 'H'}, {0x125, 'h'}, {0x128, 'I'},
    {0x129, 'i'}, {0x12A, 'I'}, {0x12B, 'i'}, {0x12C, 'I'}, {0x12D, 'i'}, {0x12E, 'I'},
    {0x12F, 'i'}, {0x130, 'I'}, {0x134, 'J'}, {0x135, 'j'}, {0x136, 'K'}, {0x137, 'k'},
    {0x13B, 'L'}, {0x13C, 'l'}, {0x145, 'N'}, {0x146, 'n'}, {0x14C, 'O'}, {0x14D, 'o'},
    {0x14E, 'O'}, {0x14F, 'o'}, {0x156, 'R'}, {0x157, 'r'}, {0x15C, 'S'}, {0x15D, 's'},
    {0x168, 'U'}, {0x169, 'u'}, {0x16A, 'U'}, {0x16B, 'u'}, {0x16C, 'U'}, {0x16D, 'u'},
    {0x172, 'U'}, {0x173, 'u'}, {0x174, 'W'}, {0x175, 'w'}, {0x176, 'Y'}, {0x177, 'y'},
    {0x178, 'Y'}, {0x1A0, 'O'}, {0x1A1, 'o'}, {0x1AF, 'U'}, {0x1B0, 'u'}, {0x1CD, 'A'},
    {0x1CE, 'a'}, {0x1CF, 'I'}, {0x1D0, 'i'}, {0x1D1, 'O'}, {0x1D2, 'o'}, {0x1D3, 'U'},
    {0x1D4, 'u'}, {0x1D5, 'U'}, {0x1D6, 'u'}, {0x1D7, 'U'}, {0x1D8, 'u'}, {0x1D9, 'U'},
    {0x1DA, 'u'}, {0x1DB, 'U'}, {0x1DC, 'u'}, {0x1DE, 'A'}, {0x1DF, 'a'}, {0x1E0, 'A'},
    {0x1E1, 'a'}, {0x1E6, 'G'}, {0x1E7, 'g'}, {0x1E8, 'K'}, {0x1E9, 'k'}, {0x1EA, 'O'},
    {0x1EB, 'o'}, {0x1EC, 'O'}, {0x1ED, 'o'}, {0x1F0, 'j'}, {0x1F4, 'G'}, {0x1F5, 'g'},
    {0x1F8, 'N'}, {0x1F9, 'n'}, {0x1FA, 'A'}, {0x1FB, 'a'}, {0x200, 'A'}, {0x201, 'a'},
    {0x202, 'A'}, {0x203, 'a'}, {0x204, 'E'}, {0x205, 'e'}, {0x206, 'E'}, {0x207, 'e'},
    {0x208, 'I'}, {0x209, 'i'}, {0x20A, 'I'}, {0x20B, 'i'}, {0x20C, 'O'}, {0x20D, 'o'},
    {0x20E, 'O'}, {0x20F, 'o'}, {0x210, 'R'}, {0x211, 'r'}, {0x212, 'R'}, {0x213, 'r'},
    {0x214, 'U'}, {0x215, 'u'}, {0x216, 'U'}, {0x217, 'u'}, {0x218, '\xAA'}, {0x219, '\xBA'},
    {0x21A, '\xDE'}, {0x21B, '\xFE'}, {0x21E, 'H'}, {0x21F, 'h'}, {0x226, 'A'}, {0x227, 'a'},
    {0x228, 'E'}, {0x229, 'e'}, {0x22A, 'O'}, {0x22B, 'o'}, {0x22C, 'O'}, {0x22D, 'o'},
    {0x22E, 'O'}, {0x22F, 'o'}, {0x230, 'O'}, {0x231, 'o'}, {0x232, 'Y'}, {0x233, 'y'}};

int fallbackByte(char32_t cp)
{
    for (const auto& f : kFallback)
        if (f.cp == cp)
            return static_cast<unsigned char>(f.byte);
    // Found bytes went through unsigned char, so 0xAA comes back as 170 and cannot be mistaken for
    // this negative "no entry".
    return -1;
}

} // namespace

char32_t cp1250Char(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    // The table begins at byte 0x80: 0xB9 reads entry 57, which is U+0105.
    const char16_t c = kCp1250High[byte - 0x80];
    return c ? c : 0xFFFD;
}

int cp1250Byte(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<int>(cp);
    // Every Windows-1250 character lies below U+2200: one reverse table built once.
    static const auto reverse = [] {
        // Entries stay -1 for characters with no code; U+20AC, for example, gets 0x80. A static
        // local is initialised once even when several threads arrive together.
        std::vector<std::int16_t> t(0x2200, -1);
        for (int i = 0; i < 128; ++i)
            if (kCp1250High[i])
                t[kCp1250High[i]] = static_cast<std::int16_t>(0x80 + i);
        return t;
    }();
    // Code points from U+2200 up lie outside the table and must be stopped before the index is
    // used.
    return cp < reverse.size() ? reverse[cp] : -1;
}

void appendCp1250(std::string& out, std::string_view utf8)
{
    // Enough for the whole result, since a character gives one byte here and takes at least one in
    // UTF-8.
    out.reserve(out.size() + utf8.size());
    for (std::size_t p = 0; p < utf8.size();) {
        // Runs of ASCII are the same bytes in both.
        std::size_t q = p;
        while (q < utf8.size() && static_cast<unsigned char>(utf8[q]) < 0x80)
            ++q;
        if (q > p) {
            out.append(utf8.data() + p, q - p);
            p = q;
            // The ASCII run may have reached the end of the text, so the loop condition is tested
            // again before utf8Next reads.
            continue;
        }
        const char32_t c = utf8Next(utf8, p);
        int code = cp1250Byte(c);
        // The exact code has to come first; only a character without one is replaced. U+0219 has
        // none and becomes 0xBA, while U+015F reaches the same byte directly.
        if (code < 0)
            code = fallbackByte(c);
        out += code < 0 ? '?' : static_cast<char>(code);
    }
}

std::string toCp1250(std::string_view utf8)
{
    std::string r;
    appendCp1250(r, utf8);
    return r;
}

std::string fromCp1250(std::string_view bytes)
{
    std::string r;
    // Only an estimate: a byte above 0x7F takes two or three bytes in UTF-8, and the string grows
    // when the extra quarter is not enough.
    r.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes)
        utf8Append(r, cp1250Char(static_cast<unsigned char>(ch)));
    return r;
}

bool fitsCp1250(std::string_view utf8)
{
    // The similar letters do not count here: "ñ" makes the answer false although toCp1250 would
    // write it as "n". Empty text fits.
    for (std::size_t p = 0; p < utf8.size();)
        if (cp1250Byte(utf8Next(utf8, p)) < 0)
            return false;
    return true;
}

int CompareCp1250Bytes(std::string_view a, std::string_view b)
{
    // Both sides are compared after replacement, so two different texts can be equal: "ñ" and "n"
    // give 0.
    const std::string x = toCp1250(a), y = toCp1250(b);
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        // With a signed char the bytes above 0x7F would be negative and sort before ASCII;
        // unsigned, 0xB9 comes after 'z' (0x7A).
        const auto cx = static_cast<unsigned char>(x[i]), cy = static_cast<unsigned char>(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    // When one text begins with the other, the shorter comes first: "ab" against "abc" gives -1.
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

std::string fromUtf16(std::u16string_view text)
{
    std::string r;
    r.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate is joined only with a low one right after it; an unpaired surrogate
        // goes on to utf8Append as it is.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        utf8Append(r, c);
    }
    return r;
}

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string r;
    // UTF-8 never has fewer bytes than UTF-16 has units (four bytes make two units), so this is
    // enough.
    r.reserve(utf8.size());
    for (std::size_t p = 0; p < utf8.size();) {
        const char32_t c = utf8Next(utf8, p);
        if (c >= 0x10000) {
            // The reverse of the joining in fromUtf16: U+1F600 less 0x10000 is 0xF600, whose upper
            // bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            r += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            r += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            r += static_cast<char16_t>(c);
        }
    }
    return r;
}

std::string fromUtf16le(std::string_view bytes)
{
    std::string r;
    std::size_t i = 0;
    // Reads two bytes, low byte first, so callers must make sure that at + 1 is inside the text.
    // The unsigned casts keep a byte above 0x7F from spreading its sign into the other half.
    auto unit = [&](std::size_t at) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                     (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    if (bytes.size() >= 2 && unit(0) == 0xFEFF)
        i = 2;
    // A single byte left over at the end is dropped.
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // i + 3 must be inside the text, because the low surrogate takes the two bytes after this
        // unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                // Together with the loop's own step this passes all four bytes of the pair.
                i += 2;
            }
        }
        utf8Append(r, c);
    }
    return r;
}

std::string toUtf16le(std::string_view utf8)
{
    std::string r;
    // Writes the low byte first: U+0105 becomes 05 01. No byte order mark is put in front.
    auto put = [&](char32_t u) {
        r += static_cast<char>(u & 0xFF);
        r += static_cast<char>((u >> 8) & 0xFF);
    };
    for (std::size_t p = 0; p < utf8.size();) {
        const char32_t c = utf8Next(utf8, p);
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return r;
}

} // namespace core
