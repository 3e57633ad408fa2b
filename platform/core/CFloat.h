#pragma once
// Floating numbers as text in the C form ("-1.5e-07": a point, never a comma), never through
// the C library's locale. The GUI library sets LC_NUMERIC from the environment, and under a
// Polish one strtod, printf and streams read and write a decimal comma.
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// printf's "%.<precision><conv>" in the "C" locale; conv is f, e, E, g or G (a negative
// precision means 6, as in printf). Values that are not finite give "inf", "nan" ("INF",
// "NAN" for E and G).
std::string CFloatText(double v, char conv, int precision);

// strtod in the "C" locale: leading white space, a sign, digits with an optional point and
// exponent, or "inf", "infinity", "nan". Returns how many characters of s make the number,
// 0 when none do (out is then left alone). A value beyond double's range gives ±HUGE_VAL,
// one below it ±0, as strtod does. Hexadecimal numbers are not read.
std::size_t ScanCFloat(std::string_view s, double& out);

// The whole of s is such a number, with nothing around it.
bool ParseCFloat(std::string_view s, double& out);

} // namespace core
