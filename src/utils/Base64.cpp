/*
 * Converts bytes to Base64 and back, and shows raw bytes as readable text. Encoding packs three
 * bytes into four 6-bit characters and pads a short tail with "=". Decoding checks the whole text
 * before it produces a byte, so bad input raises an exception and never yields a partial result.
 */
#include "utils/Base64.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Text.h"

#include <cstdio>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet; -1 marks a character outside it, "=" included, which decodeBase64 handles
// itself.
int valueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string encodeBase64(const unsigned char* bytes, int length)
{
    std::string out;
    if (!bytes || length <= 0)
        return out;
    // Rounds up to whole groups: 1 to 3 bytes need 4 characters, 4 bytes need 8.
    out.reserve(static_cast<std::size_t>((length + 2) / 3 * 4));
    int i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        out += kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        out += kAlphabet[b2 & 63];
    }
    const int left = length - i;
    // One spare byte fills two characters, the second with four zero bits below its data: 0x4D
    // becomes "TQ==".
    if (left == 1) {
        const unsigned b0 = bytes[i];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[(b0 & 3) << 4];
        out += "==";
    } else if (left == 2) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        out += kAlphabet[(b1 & 15) << 2];
        out += '=';
    }
    return out;
}

std::string encodeBase64(const bytes_array& bytes)
{
    return encodeBase64(bytes.data(), static_cast<int>(bytes.size()));
}

bytes_array decodeBase64(std::string_view text)
{
    const std::size_t n = text.size();
    if (n % 4 != 0)
        throw core::Exception("Łańcuch znaków do odkodowania ma nieprawidłową długość");
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        // Since n is a multiple of 4, the last two places are the third and fourth of the final
        // group, so the first two characters of a group always carry data.
        const bool ok = valueOf(c) >= 0 || (c == '=' && i + 2 >= n);
        if (!ok)
            throw core::Exception(
                "Łańcuch znaków do odkodowania zawiera znaki niezgodne z formatem Base64");
    }
    bytes_array out;
    out.reserve(n / 4 * 3);
    for (std::size_t i = 0; i < n; i += 4) {
        const bool last = i + 4 == n;
        // "=" may only end the text; inside a group it counts as zero bits.
        auto v = [&](std::size_t k) { return text[k] == '=' ? 0u : static_cast<unsigned>(valueOf(text[k])); };
        // Relies on the check above: a -1 from valueOf would set every high bit here. "TWE=" gives
        // 0x4D6100, and the padding stops output after 4D 61.
        const unsigned q = (v(i) << 18) | (v(i + 1) << 12) | (v(i + 2) << 6) | v(i + 3);
        out.push_back(static_cast<unsigned char>(q >> 16));
        if (last && text[i + 2] == '=')
            break;
        out.push_back(static_cast<unsigned char>((q >> 8) & 0xFF));
        if (last && text[i + 3] == '=')
            break;
        out.push_back(static_cast<unsigned char>(q & 0xFF));
    }
    return out;
}

std::string bytesToText(const bytes_array& bytes)
{
    std::string out;
    for (unsigned char b : bytes) {
        // b is unsigned, so bytes from 128 up pass this test. A tab comes out as "\x09".
        if (b == '\r' || b == '\n' || b >= 32) {
            core::utf8Append(out, core::cp1250Char(b));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", b);
            out += buf;
        }
    }
    return out;
}
