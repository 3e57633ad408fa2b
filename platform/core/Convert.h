#pragma once
// Number ⇄ text conversions with the class library's rules: parsing raises EConvertError
// on bad text, the ...Def variants return a default instead. Floating text uses the
// locale in force (decimal comma in Polish).
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

class Locale;

// Integer text: leading blanks, optional sign, decimal digits, or hexadecimal after "$",
// "0x"/"0X" or "x". Hexadecimal may fill all 32 (64) bits and then wraps as two's
// complement ("$FFFFFFFF" = -1). Nothing may follow the number.
int StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
std::int64_t StrToInt64Def(std::string_view s, std::int64_t def);
bool TryStrToInt(std::string_view s, int& out);
bool TryStrToInt64(std::string_view s, std::int64_t& out);
// Val: the number and the 1-based position of the first character that stopped the scan
// (0 when the whole text is a number).
int Val(std::string_view s, int& errorPos);

std::string IntToStr(std::int64_t v);
// Upper-case hexadecimal, at least `digits` digits.
std::string IntToHex(std::int64_t v, int digits);

// Floating text: blanks around, sign, digits with the locale's decimal separator, an
// optional exponent ("1,5E3"). No thousands separators.
double StrToFloat(std::string_view s, const Locale* locale = nullptr);
double StrToFloatDef(std::string_view s, double def, const Locale* locale = nullptr);
bool TryStrToFloat(std::string_view s, double& out, const Locale* locale = nullptr);

// The general format with 15 significant digits ("0,1", "1E20", "1,5E-7").
std::string FloatToStr(double v, const Locale* locale = nullptr);

// "True"/"False" and back (also "1"/"0" and any integer).
std::string BoolToStr(bool b, bool useBoolStrs = true);
bool StrToBool(std::string_view s);
bool TryStrToBool(std::string_view s, bool& out);

// Decimal rounding of a floating amount that tolerates the binary representation: rounds
// up from 4999 in the four digits that follow the kept places, so 2.675 gives 2.68.
// Negative digits round to tens, hundreds, ... (half up). Digits are clamped to -4..9.
double roundTo(double value, int digits);

// Banker's rounding of a floating value to the nearest integer (the class library's Round).
std::int64_t Round(double v);
std::int64_t Trunc(double v);

} // namespace core
