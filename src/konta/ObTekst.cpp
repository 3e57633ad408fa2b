/*
 * Breaks a text at a fixed width counted in UTF-8 characters, and switches the currency display of
 * numeric fields. Two small counters find the character boundaries, so a multi-byte letter is not
 * split by a separator.
 */
#include "konta/ObTekst.h"

#include "data/Field.h"

namespace konta {

namespace {

// Bytes of the UTF-8 character starting at i.
std::size_t obTekstZnak(std::string_view s, std::size_t i)
{
    std::size_t n = 1;
    // Bytes of the form 10xxxxxx continue a character. The result is at least 1, so loops that
    // step by it keep advancing.
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

std::size_t obTekstDlugosc(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += obTekstZnak(s, i))
        ++n;
    return n;
}

}  // namespace

std::string wrapText(std::string_view text, std::string_view separator, int width, int limit)
{
    if (width <= 0)
        return std::string(text);
    const long sep = static_cast<long>(obTekstDlugosc(separator));
    std::string out;
    out.reserve(text.size() + text.size() / std::size_t(width) * separator.size());
    long run = 0;
    int breaks = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Tested before a character is copied, which is why the text cannot end with an added
        // separator. With "abcdefgh", "-" and width 3 the result is "abc-de-fg-h": after a break
        // the run starts at 1 for the dash. A separator as long as the width or longer causes a
        // break before each following character, until the limit is reached.
        if (run >= width && (limit < 0 || breaks < limit)) {
            out += separator;
            run = sep;
            ++breaks;
        }
        const std::size_t n = obTekstZnak(text, i);
        out.append(text.substr(i, n));
        i += n;
        ++run;
    }
    return out;
}

void setCurrencyField(data::Field& field, bool on)
{
    switch (field.DataType()) {
    case data::FieldType::ftBCD:
    case data::FieldType::ftFloat:
    case data::FieldType::ftFMTBcd:
        field.SetCurrency(on);
        break;
    default:
        break;
    }
}

}  // namespace konta
