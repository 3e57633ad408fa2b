/*
 * Expands a printf-style pattern over Variant arguments in one left-to-right pass, copying
 * ordinary text and replacing specifications. A specification is read in the fixed order flags,
 * width, precision, length modifiers, conversion letter. One running index hands out the
 * arguments, so a '*' uses up its number before the value it applies to. The conversion builds its
 * text first and applyWidth pads it last, when signs and precision zeros are already in place.
 */
#include "core/Format.h"

#include <cstdio>

#include "core/CFloat.h"
#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Locale.h"
#include "core/NumberFormat.h"
#include "core/Text.h"

namespace core {

namespace {

// Measures in characters, so a multi-byte UTF-8 letter counts once; a width of -1 (none given) or
// one already reached returns the text as it is. Zeros go behind a leading sign: "-5" at width 4
// becomes "-005", not "00-5".
std::string applyWidth(std::string s, long width, bool left, char pad = ' ')
{
    const long len = static_cast<long>(charLength(s));
    if (width <= len)
        return s;
    const std::string fill(static_cast<std::size_t>(width - len), pad);
    if (left)
        return s + fill;
    if (pad == '0' && !s.empty() && (s[0] == '-' || s[0] == '+' || s[0] == ' '))
        return s.substr(0, 1) + fill + s.substr(1);
    return fill + s;
}

// Replaces each dot, so text where a dot has another role must not pass through here.
std::string localised(std::string s)
{
    const char dec = Locale::current().decimalSeparator;
    for (char& c : s)
        if (c == '.')
            c = dec;
    return s;
}

} // namespace

std::string FormatV(std::string_view f, const std::vector<Variant>& args)
{
    std::string out;
    std::size_t argIndex = 0;
    // Raises when the arguments run out; those left over at the end are ignored.
    auto nextArg = [&]() -> const Variant& {
        if (argIndex >= args.size())
            throw EConvertError("Format '" + std::string(f) + "': brak argumentu");
        return args[argIndex++];
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') {
            out += f[i];
            continue;
        }
        ++i;
        // "%%" counts only with the two signs adjacent. A '%' at the very end falls through to the
        // incomplete-specification error below.
        if (i < f.size() && f[i] == '%') {
            out += '%';
            continue;
        }
        bool left = false, zero = false, plus = false, space = false;
        // Flags may come in any order. A leading '0' is taken here, so "%08d" means zero fill and
        // width 8.
        for (; i < f.size(); ++i) {
            if (f[i] == '-')
                left = true;
            else if (f[i] == '0')
                zero = true;
            else if (f[i] == '+')
                plus = true;
            else if (f[i] == ' ')
                space = true;
            else
                break;
        }
        long width = -1, precision = -1;
        if (i < f.size() && f[i] == '*') {
            width = nextArg().toInt();
            if (width < 0) {
                left = true;
                width = -width;
            }
            ++i;
        } else {
            while (i < f.size() && f[i] >= '0' && f[i] <= '9')
                width = (width < 0 ? 0 : width) * 10 + (f[i++] - '0');
        }
        if (i < f.size() && f[i] == '.') {
            ++i;
            precision = 0;
            if (i < f.size() && f[i] == '*') {
                // A negative precision from '*' is kept, and the conversions then treat it like
                // the -1 of "not given".
                precision = nextArg().toInt();
                ++i;
            } else {
                while (i < f.size() && f[i] >= '0' && f[i] <= '9')
                    precision = precision * 10 + (f[i++] - '0');
            }
        }
        // One 'h' gives 16, two give 8, the other letters leave 64. The cut keeps the low bits:
        // 40000 with "%hd" gives -25536, 300 with "%hhu" gives 44.
        int bits = 64;
        while (i < f.size() && (f[i] == 'h' || f[i] == 'l' || f[i] == 'L' || f[i] == 'q')) {
            if (f[i] == 'h')
                bits = bits == 16 ? 8 : 16;
            ++i;
        }
        if (i >= f.size())
            throw EConvertError("Format '" + std::string(f) + "': niepełna specyfikacja");
        const char conv = f[i];
        std::string text;
        char buf[128];
        switch (conv) {
        case 'd':
        case 'i': {
            std::int64_t v = nextArg().toInt64();
            if (bits == 16)
                v = static_cast<std::int16_t>(v);
            else if (bits == 8)
                v = static_cast<std::int8_t>(v);
            text = std::to_string(v);
            if (precision >= 0) {
                // The sign is split off as text instead of negating v, so the smallest 64-bit
                // value works too. Precision counts digits only: -7 with "%.4d" gives "-0007".
                const bool neg = v < 0;
                std::string digits = neg ? text.substr(1) : text;
                if (static_cast<long>(digits.size()) < precision)
                    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
                text = (neg ? "-" : "") + digits;
            }
            if (v >= 0 && plus)
                text.insert(0, "+");
            else if (v >= 0 && space)
                text.insert(0, " ");
            break;
        }
        case 'u': {
            // A negative number is reinterpreted as unsigned: -1 gives 18446744073709551615, or
            // 255 after "hh".
            std::uint64_t v = static_cast<std::uint64_t>(nextArg().toInt64());
            if (bits == 16)
                v = static_cast<std::uint16_t>(v);
            else if (bits == 8)
                v = static_cast<std::uint8_t>(v);
            text = std::to_string(v);
            break;
        }
        case 'x':
        case 'X': {
            std::uint64_t v = static_cast<std::uint64_t>(nextArg().toInt64());
            if (bits == 16)
                v = static_cast<std::uint16_t>(v);
            else if (bits == 8)
                v = static_cast<std::uint8_t>(v);
            std::snprintf(buf, sizeof buf, conv == 'x' ? "%llx" : "%llX", static_cast<unsigned long long>(v));
            text = buf;
            if (precision >= 0 && static_cast<long>(text.size()) < precision)
                text.insert(0, static_cast<std::size_t>(precision) - text.size(), '0');
            break;
        }
        case 'c': {
            const Variant& a = nextArg();
            if (a.isString()) {
                text = charLeft(a.toString(), 1);
            } else {
                // Only the low byte counts, so 321 gives code 65, 'A'.
                const auto code = static_cast<unsigned char>(a.toInt64() & 0xFF);
                utf8Append(text, cp1250Char(code));
            }
            break;
        }
        case 's': {
            text = nextArg().toString();
            // The cut comes before the padding: "abc" with "%5.2s" gives "ab" behind three blanks.
            if (precision >= 0)
                text = charLeft(text, precision);
            break;
        }
        case 'f':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            const double v = nextArg().toDouble();
            text = CFloatText(v, conv, precision < 0 ? (conv == 'g' || conv == 'G' ? 15 : 6) : precision);
            if (text[0] != '-' && (plus || space))
                text.insert(0, 1, plus ? '+' : ' ');
            text = localised(std::move(text));
            break;
        }
        case 'n':
            text = FloatToStrF(nextArg().toDouble(), FloatFormat::Number, 15, precision < 0 ? 2 : precision);
            break;
        case 'm': {
            const Variant& a = nextArg();
            const int digits = precision < 0 ? Locale::current().currencyDecimals : precision;
            // A Currency value is formatted directly, without a detour through double.
            text = a.type() == VarType::Currency ? CurrToStrF(a.toCurrency(), FloatFormat::Currency, digits)
                                                 : FloatToStrF(a.toDouble(), FloatFormat::Currency, 15, digits);
            break;
        }
        default:
            throw EConvertError("Format '" + std::string(f) + "': nieznany znak konwersji '" +
                                std::string(1, conv) + "'");
        }
        // '-' wins over '0', and text is padded with blanks whatever the flags.
        const bool numeric = conv != 's' && conv != 'c';
        out += applyWidth(std::move(text), width, left, (zero && numeric && !left) ? '0' : ' ');
    }
    return out;
}

} // namespace core
