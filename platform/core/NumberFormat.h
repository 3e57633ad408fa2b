#pragma once
// Number pictures and float-to-text formats of the class library, with the locale in force.
#include <string>
#include <string_view>

#include "core/Currency.h"

namespace core {

class Locale;

// Picture language: '0' digit, '#' optional digit, '.' decimal point (first one), ','
// thousands grouping (anywhere), text in '...' or "..." as it stands, any other character
// copied; up to three sections "positive;negative;zero". A value that rounds to zero takes
// the zero section (or the first) without a minus. An empty picture means the general
// format. Halves round away from zero on the decimal digits (15 significant digits for a
// double; exact for an amount).
std::string FormatFloat(std::string_view picture, double value, const Locale* locale = nullptr);
std::string FormatCurr(std::string_view picture, Currency value, const Locale* locale = nullptr);

enum class FloatFormat { General, Exponent, Fixed, Number, Currency };

// precision: significant digits (a double gives at most 15; up to 18 are accepted and only
// decide when Fixed/Number/Currency switch to the exponent form); digits: decimals
// for Fixed/Number/Currency, minimum exponent digits for General/Exponent.
std::string FloatToStrF(double value, FloatFormat format, int precision, int digits,
                        const Locale* locale = nullptr);
std::string CurrToStrF(Currency value, FloatFormat format, int digits,
                       const Locale* locale = nullptr);

} // namespace core
