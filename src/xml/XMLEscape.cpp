/*
 * Converts text between its plain form and the escaped form used in XML. Unescaping an escaped
 * text gives the original back, except for control characters that were replaced by '?'.
 */
#include "xml/XMLEscape.h"

#include <array>

namespace xmlLib {

std::string escapeXML(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: {
            // The unsigned value matters: where char is signed, the bytes of a UTF-8 letter such
            // as "ą" are negative, would count as below 32 and turn into '?'.
            const auto b = static_cast<unsigned char>(c);
            if (b < 32 && b != '\t' && b != '\n' && b != '\r')
                out += '?';
            else
                out += c;
        }
        }
    }
    return out;
}

std::string unescapeXML(std::string_view text)
{
    struct Entity {
        std::string_view name;
        char ch;
    };
    static constexpr std::array<Entity, 5> entities{{{"&amp;", '&'},
                                                      {"&lt;", '<'},
                                                      {"&gt;", '>'},
                                                      {"&quot;", '"'},
                                                      {"&apos;", '\''}}};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&') {
            bool replaced = false;
            for (const auto& e : entities) {
                // substr stops at the end of the text, so a cut-off "&am" simply fails to match
                // and is copied as it is. After a match, i jumps past the entity: "&amp;lt;"
                // yields "&lt;", not '<'.
                if (text.substr(i, e.name.size()) == e.name) {
                    out += e.ch;
                    i += e.name.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        out += text[i++];
    }
    return out;
}

} // namespace xmlLib
