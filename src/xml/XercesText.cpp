/*
 * Converts text between the parser's UTF-16 and the program's UTF-8 one code point at a time,
 * joining surrogate pairs on the way in and splitting them on the way out.
 */
#include "xml/XercesText.h"

#include "core/Text.h"

namespace xmlLib::detail {

std::string toUtf8(const XMLCh* text)
{
    if (!text)
        return {};
    std::size_t n = 0;
    while (text[n])
        ++n;
    return toUtf8(text, n);
}

std::string toUtf8(const XMLCh* text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        // U+1F600 arrives as D83D DE00: 0x10000 + (0x3D << 10) + 0x200. The extra ++i skips the
        // low half.
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        core::utf8Append(out, c);
    }
    return out;
}

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = core::utf8Next(utf8, pos);
        // The same pair backwards: 0xF600 splits into 0x3D and 0x200, giving D83D DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

} // namespace xmlLib::detail
