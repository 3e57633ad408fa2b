#pragma once
// Amounts in Polish words as payment slips print them: "sto jeden tysięcy zł zero gr",
// "jeden tysiąc dwieście zł zero gr" (a group of exactly one says "jeden" before its
// group word).
#include <string>
#include <string_view>

#include "core/Currency.h"

namespace kyutils {

// The sign is not spoken; the amount is rounded to grosze (half away from zero).
std::string amountToWords(core::Currency amount);
// One group of three characters (hundreds, tens, units: a digit or a blank) with the group
// word of its index (0 none, 1 thousand, 2 million, 3 milliard, 4 billion).
std::string tripleToWords(std::string_view digits, int group);

} // namespace kyutils
