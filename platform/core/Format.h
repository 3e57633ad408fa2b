#pragma once
// printf-style formatting over Variant arguments. Conversions: d i u (integers), x X (hex),
// c (a character: an integer code of Windows-1250 or a text's first character), s (text),
// f e g (floats with the locale's decimal separator), n (number with thousands grouping),
// m (amount in the locale's currency format), % (a percent sign). Flags '-', '0', '+',
// ' ', a width and a precision (also '*'), the length modifiers h, hh, l, ll, L (h/hh cut
// the value to 16/8 bits). Widths count characters. A missing or unconvertible argument
// raises EConvertError.
#include <string>
#include <string_view>
#include <vector>

#include "core/Variant.h"

namespace core {

std::string FormatV(std::string_view format, const std::vector<Variant>& args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args)
{
    return FormatV(format, std::vector<Variant>{Variant(args)...});
}

} // namespace core
