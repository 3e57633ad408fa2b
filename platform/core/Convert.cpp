/*
 * Converts numbers and logical values to text and back. The integer readers all rest on scanInt,
 * which reports where it stopped and whether the value overflowed; they accept a text only when it
 * stopped exactly at the end. The floating readers rewrite the locale's form into the C form and
 * pass it to ScanCFloat, and FloatToStr goes the other way from CFloatText. The Try functions
 * write their output only on success; the throwing and the default variants are built on them.
 */
#include "core/Convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/CFloat.h"
#include "core/Exception.h"
#include "core/Locale.h"
#include "core/Text.h"

namespace core {

namespace {

// Scans an integer as Val does. Returns the stop index (== size when all consumed).
// bits: 32 or 64; decimal values must fit the signed range, hexadecimal the unsigned one.
std::size_t scanInt(std::string_view s, int bits, std::int64_t& out, bool& overflow)
{
    overflow = false;
    std::size_t i = 0;
    // Only spaces are skipped; a tab stops the scan as a wrong character.
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        neg = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // 128 bits let the value grow by one digit past the 64-bit limit without wrapping before the
    // test below sees it.
    unsigned __int128 v = 0;
    const std::size_t digitsFrom = i;
    const unsigned __int128 limitHex = bits == 32 ? 0xFFFFFFFFull : 0xFFFFFFFFFFFFFFFFull;
    // A negative number may go one further: "-2147483648" fits 32 bits and "2147483648" does not.
    const unsigned __int128 limitDec =
        bits == 32 ? (neg ? 2147483648ull : 2147483647ull)
                   : (neg ? 9223372036854775808ull : 9223372036854775807ull);
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        v = v * (hex ? 16 : 10) + d;
        if (v > (hex ? limitHex : limitDec)) {
            // The index returned is that of the digit that went over the limit, and out is left
            // unset, so callers must look at overflow or the index first.
            overflow = true;
            return i;
        }
    }
    // Without digits the result must differ from the size, or "" and "-" would pass as numbers:
    // they return 1 and 2, one past their ends.
    if (i == digitsFrom) {
        out = 0;
        return i == s.size() ? i + 1 : i; // no digits: an error at the end
    }
    std::int64_t r;
    if (hex) {
        // The narrowing makes the top bit a sign: with 32 bits "$FFFFFFFF" becomes -1, with 64
        // bits it stays 4294967295.
        r = bits == 32 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v))
                       : static_cast<std::int64_t>(static_cast<std::uint64_t>(v));
    } else {
        // Negated in 128 bits because 9223372036854775808 has no positive 64-bit form; neg is then
        // cleared so that the last step does not negate again.
        r = neg ? static_cast<std::int64_t>(-static_cast<__int128>(v)) : static_cast<std::int64_t>(v);
        neg = false;
    }
    out = neg ? -r : r;
    return i;
}

[[noreturn]] void badInt(std::string_view s)
{
    throw EConvertError("'" + std::string(s) + "' nie jest poprawną wartością całkowitą");
}

[[noreturn]] void badFloat(std::string_view s)
{
    throw EConvertError("'" + std::string(s) + "' nie jest poprawną wartością zmiennoprzecinkową");
}

} // namespace

bool TryStrToInt64(std::string_view s, std::int64_t& out)
{
    bool overflow;
    std::int64_t v;
    if (scanInt(s, 64, v, overflow) != s.size() || overflow)
        return false;
    out = v;
    return true;
}

bool TryStrToInt(std::string_view s, int& out)
{
    bool overflow;
    std::int64_t v;
    if (scanInt(s, 32, v, overflow) != s.size() || overflow)
        return false;
    out = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view s)
{
    int v;
    if (!TryStrToInt(s, v))
        badInt(s);
    return v;
}

std::int64_t StrToInt64(std::string_view s)
{
    std::int64_t v;
    if (!TryStrToInt64(s, v))
        badInt(s);
    return v;
}

int StrToIntDef(std::string_view s, int def)
{
    int v;
    // Overflow counts as bad text too, so "2147483648" gives def.
    return TryStrToInt(s, v) ? v : def;
}

std::int64_t StrToInt64Def(std::string_view s, std::int64_t def)
{
    std::int64_t v;
    return TryStrToInt64(s, v) ? v : def;
}

int Val(std::string_view s, int& errorPos)
{
    bool overflow;
    std::int64_t v;
    const std::size_t stop = scanInt(s, 32, v, overflow);
    if (stop == s.size() && !overflow) {
        errorPos = 0;
        return static_cast<int>(v);
    }
    // "12a" stops at index 2 and gives 3. For empty text scanInt returns 1, which is cut to the
    // size, so the position is 1. On overflow it is the digit that went too far: "9999999999"
    // gives 10.
    errorPos = static_cast<int>(std::min(stop, s.size())) + 1;
    return 0;
}

std::string IntToStr(std::int64_t v) { return std::to_string(v); }

std::string IntToHex(std::int64_t v, int digits)
{
    char buf[32];
    // A negative value is written as its 64-bit two's complement, so -1 gives sixteen F's even
    // when fewer digits are asked for.
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
    std::string r = buf;
    if (static_cast<int>(r.size()) < digits)
        r.insert(0, static_cast<std::size_t>(digits) - r.size(), '0');
    return r;
}

bool TryStrToFloat(std::string_view s, double& out, const Locale* locale)
{
    const char dec = Locale::orCurrent(locale).decimalSeparator;
    const std::string t = Trim(s);
    // With a decimal comma "1,5E3" becomes "1.5e3" and reads as 1500. Copying only the allowed
    // characters also keeps out "inf" and "nan", which ScanCFloat would take.
    std::string c; // the C form
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        c += t[i++];
    int digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        c += t[i++];
        ++digits;
    }
    if (i < t.size() && t[i] == dec) {
        c += '.';
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            c += t[i++];
            ++digits;
        }
    }
    // Digits on either side of the separator are enough: ",5" and "5," pass, a lone "," does not.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            c += t[i++];
        int expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            c += t[i++];
            ++expDigits;
        }
        if (!expDigits)
            return false;
    }
    if (i != t.size())
        return false;
    double v;
    // A value too large comes back infinite and is refused, while one too small has become 0 and
    // is accepted: "1E999" fails, "1E-999" gives 0.
    if (ScanCFloat(c, v) != c.size() || std::isinf(v))
        return false;
    out = v;
    return true;
}

double StrToFloat(std::string_view s, const Locale* locale)
{
    double v;
    if (!TryStrToFloat(s, v, locale))
        badFloat(s);
    return v;
}

double StrToFloatDef(std::string_view s, double def, const Locale* locale)
{
    double v;
    return TryStrToFloat(s, v, locale) ? v : def;
}

std::string FloatToStr(double v, const Locale* locale)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";
    // Negative zero compares equal to 0 as well and so loses its sign.
    if (v == 0)
        return "0";
    const int precision = 15;
    // [-]d.dddddddddddddde[+-]xx
    std::string s = CFloatText(v, 'e', precision - 1);
    const bool neg = s[0] == '-';
    if (neg)
        s.erase(0, 1);
    const std::size_t ePos = s.find('e');
    const int exp10 = std::atoi(s.c_str() + ePos + 1);
    // Joins the digit before the point with those after it. 1234.5 arrives as
    // "1.23450000000000e+03" and leaves "12345" once the trailing zeros are gone.
    std::string digits = s.substr(0, 1) + s.substr(2, ePos - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const char dec = Locale::orCurrent(locale).decimalSeparator;
    const int pointPos = exp10 + 1; // digits before the decimal point
    std::string r = neg ? "-" : "";
    // Plain form holds for 15 places before the separator and down to 0.0001. So 1e14 is written
    // in full and 1e15 as "1E15"; 0.0001 has pointPos -3 and gives "0,0001" with a comma, 0.00001
    // gives "1E-5".
    if (pointPos > precision || pointPos < -3) {
        r += digits[0];
        if (digits.size() > 1) {
            r += dec;
            r += digits.substr(1);
        }
        r += 'E';
        if (exp10 < 0)
            r += '-';
        r += std::to_string(exp10 < 0 ? -exp10 : exp10);
    } else if (pointPos <= 0) {
        r += '0';
        r += dec;
        r.append(static_cast<std::size_t>(-pointPos), '0');
        r += digits;
    } else {
        // The zeros removed above may have belonged to the whole part: 1200 has digits "12" and
        // pointPos 4, so two zeros return and no separator is written.
        if (static_cast<int>(digits.size()) <= pointPos) {
            r += digits;
            r.append(static_cast<std::size_t>(pointPos) - digits.size(), '0');
        } else {
            r += digits.substr(0, static_cast<std::size_t>(pointPos));
            r += dec;
            r += digits.substr(static_cast<std::size_t>(pointPos));
        }
    }
    return r;
}

std::string BoolToStr(bool b, bool useBoolStrs)
{
    if (useBoolStrs)
        return b ? "True" : "False";
    return b ? "-1" : "0";
}

bool TryStrToBool(std::string_view s, bool& out)
{
    const std::string t = Trim(s);
    if (SameText(t, "True")) {
        out = true;
        return true;
    }
    if (SameText(t, "False")) {
        out = false;
        return true;
    }
    double d;
    // Any nonzero number is true, so the "-1" of BoolToStr reads back correctly. Empty text has no
    // digits and fails.
    if (TryStrToFloat(t, d)) {
        out = d != 0;
        return true;
    }
    return false;
}

bool StrToBool(std::string_view s)
{
    bool b;
    if (!TryStrToBool(s, b))
        throw EConvertError("'" + std::string(s) + "' nie jest poprawną wartością logiczną");
    return b;
}

double roundTo(double value, int digits)
{
    if (digits < -4)
        digits = -4;
    if (digits > 9)
        digits = 9;
    // Works on the magnitude and restores the sign at the end, so negative values round as mirror
    // images of positive ones.
    const double m = std::fabs(value);
    const double i = std::floor(m);
    const double f = m - i;
    double result;
    if (digits >= 0) {
        const double p = std::pow(10.0, digits);
        double k = std::trunc(f * p);
        // The next four digits as a whole number. 2.675 is stored slightly low, so with two digits
        // k is 67 and r is 4999, which still raises k to 68.
        const double r = std::trunc(f * std::pow(10.0, digits + 4) - k * 10000.0);
        if (r >= 4999.0)
            k += 1;
        // A carry passes into the whole part by itself: 0.999 to two digits has k = 100 and gives
        // 0 + 1.
        result = i + k / p;
    } else {
        const double u = std::pow(10.0, -digits);
        double g = std::floor(m / u) * u;
        // 1250 with digits -2 has u = 100 and g = 1200; the remainder 50 reaches the limit 50, so
        // the result is 1300.
        if (i - g >= 5.0 * std::pow(10.0, -digits - 1))
            g += u;
        result = g;
    }
    return value < 0 ? -result : result;
}

std::int64_t Round(double v)
{
    // rint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<std::int64_t>(std::rint(static_cast<long double>(v)));
}

// Cuts towards zero: -2.7 gives -2.
std::int64_t Trunc(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

} // namespace core
