#pragma once
// Small numeric and text helpers shared by the whole system.
#include "core/Currency.h"
#include "core/DateTime.h"

#include <string>

namespace varia {

// Rounds to `digits` decimal places (negative: tens, hundreds, ...), digits clamped to
// -4..9. Rounds the magnitude up from 4999 in the four digits after the kept ones, so a
// value stored just below a half (2.675 is 2.67499999...) still rounds up; the sign stays.
double roundTo(double value, int digits);
// The amount rounded to `digits` places by the same rule.
core::Currency roundTo(core::Currency value, int digits);
// 0 for a rate of 0 or below; else the rate percent of the amount (ofAmount) or the part of
// a gross amount that a rate-percent surcharge makes up, rounded with roundTo.
double percentPart(double amount, double rate, bool ofAmount, int digits);
// Cut to or filled up to `length` characters; "" for a length of 0 or less.
std::string padRight(const std::string& text, int length, char fill = ' ');
std::string padLeft(const std::string& text, int length, char fill = ' ');
// Polish name of a month 1..12 ("" otherwise); with width > 0 cut or padded to it.
std::string monthName(int month, int width = 0);
// '2011-03-15' with the apostrophes, whatever the regional settings.
std::string sqlDateLiteral(core::TDateTime date);
int yearOf(core::TDateTime date);
int monthOf(core::TDateTime date);
// 0 when either is 0; otherwise the greatest common divisor of the absolute values.
int gcd(int a, int b);

} // namespace varia
