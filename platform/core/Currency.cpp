#include "core/Currency.h"

#include <cmath>

#include "core/Exception.h"
#include "core/Locale.h"

namespace core {

namespace {

constexpr __int128 kMax = INT64_MAX;
constexpr __int128 kMin = INT64_MIN;

std::int64_t checked(__int128 v)
{
    if (v > kMax || v < kMin)
        throw ERangeError("Przekroczony zakres kwoty");
    return static_cast<std::int64_t>(v);
}

std::int64_t fromLongDouble(long double v)
{
    // Round-to-nearest-even is the default floating rounding mode; rint rounds as nearbyint
    // does without saving and restoring the floating environment at each call.
    const long double r = std::rint(v);
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L))
        throw ERangeError("Przekroczony zakres kwoty");
    return static_cast<std::int64_t>(r);
}

std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

} // namespace

std::int64_t roundDivHalfEven(__int128 value, __int128 divisor)
{
    if (divisor < 0) {
        value = -value;
        divisor = -divisor;
    }
    __int128 q = value / divisor;
    __int128 rem = value % divisor;
    if (rem < 0)
        rem = -rem;
    const __int128 twice = rem * 2;
    if (twice > divisor || (twice == divisor && (q % 2) != 0))
        q += value < 0 ? -1 : 1;
    return checked(q);
}

Currency Currency::fromInt(std::int64_t units) { return fromRaw(checked(__int128(units) * kScale)); }

Currency Currency::fromDouble(double value)
{
    if (std::isnan(value))
        throw ERangeError("Nieprawidłowa wartość kwoty");
    return fromRaw(fromLongDouble(static_cast<long double>(value) * kScale));
}

bool Currency::tryParse(std::string_view text, Currency& out, const Locale* locale)
{
    const char dec = Locale::orCurrent(locale).decimalSeparator;
    std::size_t i = 0, n = text.size();
    while (i < n && static_cast<unsigned char>(text[i]) <= 32)
        ++i;
    while (n > i && static_cast<unsigned char>(text[n - 1]) <= 32)
        --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    __int128 units = 0;
    int intDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        units = units * 10 + (text[i] - '0');
        if (units > kMax)
            return false;
        ++i;
        ++intDigits;
    }
    __int128 frac = 0; // the first five decimals, to round the fourth
    int fracDigits = 0;
    bool sticky = false; // a non-zero digit past the fifth
    if (i < n && (text[i] == ',' || text[i] == '.' || text[i] == dec)) {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            if (fracDigits < 5) {
                frac = frac * 10 + (text[i] - '0');
                ++fracDigits;
            } else if (text[i] != '0') {
                sticky = true;
            }
            ++i;
        }
        if (intDigits == 0 && fracDigits == 0)
            return false;
    } else if (intDigits == 0) {
        return false;
    }
    if (i != n)
        return false;
    while (fracDigits < 5) {
        frac *= 10;
        ++fracDigits;
    }
    __int128 raw = units * kScale + frac / 10;
    const int last = static_cast<int>(frac % 10);
    if (last > 5 || (last == 5 && (sticky || (raw % 2) != 0)))
        ++raw;
    if (negative)
        raw = -raw;
    if (raw > kMax || raw < kMin)
        return false;
    out = fromRaw(static_cast<std::int64_t>(raw));
    return true;
}

Currency Currency::parse(std::string_view text, const Locale* locale)
{
    Currency c;
    if (!tryParse(text, c, locale))
        throw EConvertError("'" + std::string(text) + "' nie jest poprawną kwotą");
    return c;
}

double Currency::toDouble() const { return static_cast<double>(static_cast<long double>(raw_) / kScale); }

std::string Currency::toString(const Locale* locale) const
{
    const unsigned __int128 mag =
        raw_ < 0 ? static_cast<unsigned __int128>(-static_cast<__int128>(raw_)) : raw_;
    std::string r = raw_ < 0 ? "-" : "";
    r += std::to_string(static_cast<unsigned long long>(mag / kScale));
    unsigned frac = static_cast<unsigned>(mag % kScale);
    if (frac) {
        std::string f = std::to_string(frac + 10000).substr(1);
        while (!f.empty() && f.back() == '0')
            f.pop_back();
        r += Locale::orCurrent(locale).decimalSeparator;
        r += f;
    }
    return r;
}

Currency Currency::abs() const { return raw_ < 0 ? -*this : *this; }

Currency Currency::roundHalfEven(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const std::int64_t unit = pow10(4 - (decimals < 0 ? 0 : decimals));
    return fromRaw(checked(__int128(roundDivHalfEven(raw_, unit)) * unit));
}

Currency Currency::roundHalfUp(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const std::int64_t unit = pow10(4 - (decimals < 0 ? 0 : decimals));
    __int128 q = raw_ / unit;
    __int128 rem = raw_ % unit;
    if (rem < 0)
        rem = -rem;
    if (rem * 2 >= unit)
        q += raw_ < 0 ? -1 : 1;
    return fromRaw(checked(q * unit));
}

Currency Currency::operator-() const { return fromRaw(checked(-__int128(raw_))); }

Currency& Currency::operator+=(Currency o)
{
    raw_ = checked(__int128(raw_) + o.raw_);
    return *this;
}

Currency& Currency::operator-=(Currency o)
{
    raw_ = checked(__int128(raw_) - o.raw_);
    return *this;
}

Currency operator*(Currency a, Currency b)
{
    return Currency::fromRaw(roundDivHalfEven(__int128(a.raw_) * b.raw_, Currency::kScale));
}

Currency operator*(Currency a, std::int64_t n) { return Currency::fromRaw(checked(__int128(a.raw_) * n)); }

Currency operator*(Currency a, double d)
{
    return Currency::fromRaw(fromLongDouble(static_cast<long double>(a.raw_) * d));
}

Currency operator/(Currency a, std::int64_t n)
{
    if (n == 0)
        throw EDivByZero("Dzielenie przez zero");
    return Currency::fromRaw(checked(__int128(a.raw_) / n));
}

Currency operator/(Currency a, Currency b)
{
    if (b.raw_ == 0)
        throw EDivByZero("Dzielenie przez zero");
    return Currency::fromRaw(roundDivHalfEven(__int128(a.raw_) * Currency::kScale, b.raw_));
}

Currency operator/(Currency a, double d)
{
    if (d == 0.0)
        throw EDivByZero("Dzielenie przez zero");
    return Currency::fromRaw(fromLongDouble(static_cast<long double>(a.raw_) / d));
}

double Currency::ratio(Currency a, Currency b)
{
    if (b.raw_ == 0)
        throw EDivByZero("Dzielenie przez zero");
    return static_cast<double>(static_cast<long double>(a.raw_) / b.raw_);
}

std::string CurrToStr(Currency c) { return c.toString(); }

Currency StrToCurr(std::string_view text) { return Currency::parse(text); }

Currency StrToCurrDef(std::string_view text, Currency def)
{
    Currency c;
    return Currency::tryParse(text, c) ? c : def;
}

} // namespace core
