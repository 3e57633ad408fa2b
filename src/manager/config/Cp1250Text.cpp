#include "manager/config/Cp1250Text.h"

#include "core/CodePage.h"
#include "core/Text.h"

namespace mng {

namespace {
bool unassigned(unsigned char b)
{
    return b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
}
}  // namespace

std::string cp1250ToText(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else if (unassigned(b))
            core::utf8Append(out, b);
        else
            core::utf8Append(out, core::cp1250Char(b));
    }
    return out;
}

std::string textToCp1250(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = core::utf8Next(text, pos);
        if (cp < 0x100 && unassigned(static_cast<unsigned char>(cp))) {
            out += static_cast<char>(cp);
            continue;
        }
        int b = core::cp1250Byte(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace mng
