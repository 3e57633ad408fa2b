/*
 * Re-encodes text between seven numbered code pages, and between these and UTF-8. There are two
 * routes over the same letter table: a PlConv object builds a byte table for its pair of code
 * pages and maps just the Polish letters, while fromUtf8 and toUtf8 go through Unicode and cover
 * the other characters too. Changing the source or target rebuilds the byte table, so a conversion
 * is one lookup per byte. An unknown code page number counts as PL_MAZ on both routes.
 */
#include "core/PlConv.h"

#include <cstring>

#include "core/CodePage.h"
#include "core/Text.h"

namespace core {

namespace {

// The eighteen letters in the table's order: ł ą ę ó ż ś ć ń ź Ś Ł Ć Ż Ź Ń Ó Ą Ę.
constexpr char16_t kLetters[18] = {0x142, 0x105, 0x119, 0xF3,  0x17C, 0x15B, 0x107, 0x144, 0x17A,
                                   0x15A, 0x141, 0x106, 0x17B, 0x179, 0x143, 0xD3,  0x104, 0x118};

// The row is the CodePage number and the column the position in kLetters. Both are used as plain
// indexes, so a letter or code page has to keep the same position in all the tables. The PL_NRM
// row holds bytes below 128, and the rows of PL_ISO and PL_ISO2 are equal.
constexpr unsigned char kBytes[7][18] = {
    {108, 97, 101, 111, 122, 115, 99, 110, 122, 83, 76, 67, 90, 90, 78, 79, 65, 69},
    {146, 134, 145, 162, 167, 158, 141, 164, 166, 152, 156, 149, 161, 160, 165, 163, 143, 144},
    {136, 165, 169, 162, 190, 152, 134, 228, 171, 151, 157, 143, 189, 141, 227, 224, 164, 168},
    {140, 137, 139, 142, 144, 143, 138, 141, 145, 134, 131, 129, 135, 136, 132, 133, 128, 130},
    {179, 177, 234, 243, 191, 182, 230, 241, 188, 166, 163, 198, 175, 172, 209, 211, 161, 202},
    {179, 185, 234, 243, 191, 156, 230, 241, 159, 140, 163, 198, 175, 143, 209, 211, 165, 202},
    {179, 177, 234, 243, 191, 182, 230, 241, 188, 166, 163, 198, 175, 172, 209, 211, 161, 202},
};

// Bytes 0x80..0xFF of the full code pages the Polish ones are based on.
constexpr char16_t kCp852[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0};
constexpr char16_t kIso8859_2[128] = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};
// Mazovia and DHN are IBM 437 with the Polish letters placed over some of its characters.
constexpr char16_t kCp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Keeps the index inside the seven rows of kBytes. charOfByte and byteOfChar do not check it
// themselves, so their callers pass the number through here first.
int validOr(int cp) { return (cp >= 0 && cp <= 6) ? cp : 1; }

// The character of a byte >= 128 in a Polish code page (0 when none).
char32_t charOfByte(int cp, unsigned char b)
{
    // The letters have to be tried before the base table, because in PL_MAZ and PL_DHN they
    // replace IBM 437 characters and the table would return the replaced one. A byte below 128
    // must not be passed in: the index b - 128 would be negative.
    for (int k = 0; k < 18; ++k)
        if (kBytes[cp][k] == b && cp != PlConv::PL_NRM)
            return kLetters[k];
    switch (cp) {
    case PlConv::PL_LAT: return kCp852[b - 128];
    case PlConv::PL_ISO:
    case PlConv::PL_ISO2: return kIso8859_2[b - 128];
    case PlConv::PL_WIN: return cp1250Char(b);
    case PlConv::PL_MAZ:
    case PlConv::PL_DHN: return kCp437[b - 128];
    default: return 0;
    }
}

// Tries ASCII, then the eighteen letters, then searches the upper half for a byte that decodes to
// the same character. PL_NRM has no upper half and stops after the letters. An IBM 437 character
// whose place a Polish letter has taken is not found there and gives '?'.
int byteOfChar(int cp, char32_t c)
{
    if (c < 0x80)
        return static_cast<int>(c);
    for (int k = 0; k < 18; ++k)
        if (kLetters[k] == c)
            return kBytes[cp][k];
    if (cp == PlConv::PL_NRM)
        return '?';
    for (int b = 128; b < 256; ++b) {
        bool taken = false;
        for (int k = 0; k < 18; ++k)
            if (kBytes[cp][k] == b)
                taken = true;
        if (!taken && charOfByte(cp, static_cast<unsigned char>(b)) == c)
            return b;
    }
    return '?';
}

} // namespace

PlConv::PlConv(int from, int to) : from_(from), to_(to) { build(); }

// Begins with a table that returns each byte unchanged, then overwrites the entries of the
// source's letters. From PL_MAZ to PL_WIN, byte 146 stands in column 0 of its row, so table_[18]
// becomes 179. Each byte is looked up once, so a result that is also a letter byte of the source
// is not converted again.
void PlConv::build()
{
    for (int k = 0; k < 128; ++k)
        table_[k] = static_cast<unsigned char>(128 + k);
    const int s = validOr(from_), t = validOr(to_);
    for (int k = 0; k < 18; ++k)
        table_[kBytes[s][k] & 0x7F] = kBytes[t][k];
}

void PlConv::setFrom(int from)
{
    // Several Polish letters share one base letter, so a PL_NRM text cannot tell which was meant;
    // the earlier source stays in force.
    if (from == PL_NRM || from == from_)
        return;
    from_ = from;
    build();
}

void PlConv::setTo(int to)
{
    // PL_NRM is accepted as a target, and the letters then become ASCII. An unknown number is
    // stored and returned by getTo as given, though build treats it as PL_MAZ.
    if (to == to_)
        return;
    to_ = to;
    build();
}

unsigned char PlConv::convertChar(unsigned char c) const { return c < 128 ? c : table_[c & 0x7F]; }

void PlConv::convert(char* buffer) const
{
    if (!buffer)
        return;
    // No other byte converts to zero, so the text keeps its length and its terminator. The cast to
    // unsigned char matters where char is signed, since bytes from 128 up would be negative there.
    for (char* p = buffer; *p; ++p)
        *p = static_cast<char>(convertChar(static_cast<unsigned char>(*p)));
}

void PlConv::convert(char* buffer, std::size_t length) const
{
    // The buffer must hold at least length bytes and, unlike in the overload above, is not tested
    // for null.
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(convertChar(static_cast<unsigned char>(buffer[i])));
}

std::string PlConv::convert(std::string_view bytes) const
{
    std::string r(bytes);
    // Passing the size picks the overload that does not stop at a zero byte inside the text.
    convert(r.data(), r.size());
    return r;
}

void PlConv::convertText(char* buffer, int from, int to) { PlConv(from, to).convert(buffer); }

std::string PlConv::codePageName(int cp)
{
    switch (cp) {
    case PL_NRM: return "PL_NRM";
    case PL_LAT: return "PL_LAT";
    case PL_DHN: return "PL_DHN";
    case PL_ISO: return "PL_ISO";
    case PL_WIN: return "PL_WIN";
    case PL_ISO2: return "PL_ISO2";
    default: return "PL_MAZ";
    }
}

int PlConv::codePageOf(std::string_view tag)
{
    // Compares with the names codePageName gives, so the two directions agree. Another code page
    // would need a higher bound here and in validOr.
    for (int cp = 0; cp <= 6; ++cp)
        if (tag == codePageName(cp))
            return cp;
    return PL_MAZ;
}

std::string PlConv::fromUtf8(std::string_view utf8, int cp)
{
    cp = validOr(cp);
    std::string r;
    r.reserve(utf8.size());
    // utf8Next moves p past the character it returns, and the loop has no other step. One byte is
    // written per character, so the reserved size is enough.
    for (std::size_t p = 0; p < utf8.size();)
        r += static_cast<char>(byteOfChar(cp, utf8Next(utf8, p)));
    return r;
}

std::string PlConv::toUtf8(std::string_view bytes, int cp)
{
    cp = validOr(cp);
    std::string r;
    r.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 128) {
            r += ch;
            continue;
        }
        // Zero means the byte has no character in this code page, which for PL_NRM is true of all
        // bytes from 128 up. U+FFFD, the Unicode replacement character, then marks the place.
        const char32_t c = charOfByte(cp, b);
        utf8Append(r, c ? c : 0xFFFD);
    }
    return r;
}

} // namespace core
