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
} // namespace

char32_t cp1250Char(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    const char16_t c = kCp1250High[byte - 0x80];
    return c ? c : 0xFFFD;
}

int cp1250Byte(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<int>(cp);
    // Every Windows-1250 character lies below U+2200: one reverse table built once.
    static const auto reverse = [] {
        std::vector<std::int16_t> t(0x2200, -1);
        for (int i = 0; i < 128; ++i)
            if (kCp1250High[i])
                t[kCp1250High[i]] = static_cast<std::int16_t>(0x80 + i);
        return t;
    }();
    return cp < reverse.size() ? reverse[cp] : -1;
}

std::string toCp1250(std::string_view utf8)
{
    std::string r;
    r.reserve(utf8.size());
    for (std::size_t p = 0; p < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[p]);
        if (b < 0x80) {
            r += static_cast<char>(b);
            ++p;
            continue;
        }
        const int code = cp1250Byte(utf8Next(utf8, p));
        r += code < 0 ? '?' : static_cast<char>(code);
    }
    return r;
}

std::string fromCp1250(std::string_view bytes)
{
    std::string r;
    r.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes)
        utf8Append(r, cp1250Char(static_cast<unsigned char>(ch)));
    return r;
}

bool fitsCp1250(std::string_view utf8)
{
    for (std::size_t p = 0; p < utf8.size();)
        if (cp1250Byte(utf8Next(utf8, p)) < 0)
            return false;
    return true;
}

int CompareCp1250Bytes(std::string_view a, std::string_view b)
{
    const std::string x = toCp1250(a), y = toCp1250(b);
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto cx = static_cast<unsigned char>(x[i]), cy = static_cast<unsigned char>(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

std::string fromUtf16(std::u16string_view text)
{
    std::string r;
    r.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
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
    r.reserve(utf8.size());
    for (std::size_t p = 0; p < utf8.size();) {
        const char32_t c = utf8Next(utf8, p);
        if (c >= 0x10000) {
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
    auto unit = [&](std::size_t at) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                     (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    if (bytes.size() >= 2 && unit(0) == 0xFEFF)
        i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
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
