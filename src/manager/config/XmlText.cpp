#include "manager/config/XmlText.h"

#include "core/Text.h"

namespace mng {

std::string xmlSafeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            out += (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f ? '?' : char(c);
            ++pos;
            continue;
        }
        char32_t cp = core::utf8Next(text, pos);
        if (cp == 0xFFFD || cp == 0xFFFE || cp == 0xFFFF || (cp >= 0x80 && cp < 0xA0))
            out += '?';
        else
            core::utf8Append(out, cp);
    }
    return out;
}

}  // namespace mng
