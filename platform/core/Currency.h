#pragma once
// Amount of money: a signed 64-bit integer holding the value times 10000. Sums and
// differences are exact; products and quotients round as stated per operator.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

class Locale;

class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { return Currency(raw, 0); }
    // Whole units; raises ERangeError when the value does not fit.
    static Currency fromInt(std::int64_t units);
    // Rounds to 1/10000, halves to even; raises ERangeError when out of range.
    static Currency fromDouble(double value);
    // Exact decimal text: optional blanks, sign, digits, one decimal separator (comma, dot
    // or the locale's), digits. More than four decimals round half to even. Raises
    // EConvertError on anything else.
    static Currency parse(std::string_view text, const Locale* locale = nullptr);
    // As parse, false instead of raising.
    static bool tryParse(std::string_view text, Currency& out, const Locale* locale = nullptr);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const;
    // Plain text (CurrToStr): no thousands separator, no trailing zeros, the locale's
    // decimal separator.
    std::string toString(const Locale* locale = nullptr) const;

    // Whole units, truncated toward zero.
    constexpr std::int64_t trunc() const { return raw_ / kScale; }
    Currency abs() const;
    bool isZero() const { return raw_ == 0; }

    // Rounds to `decimals` places (0..4), halves to even.
    Currency roundHalfEven(int decimals) const;
    // Rounds to `decimals` places (0..4), halves away from zero.
    Currency roundHalfUp(int decimals) const;

    Currency operator-() const;
    Currency& operator+=(Currency o);
    Currency& operator-=(Currency o);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }

    // Products round half to even at 1/10000.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, std::int64_t n);
    friend Currency operator*(std::int64_t n, Currency a) { return a * n; }
    friend Currency operator*(Currency a, int n) { return a * static_cast<std::int64_t>(n); }
    friend Currency operator*(int n, Currency a) { return a * static_cast<std::int64_t>(n); }
    friend Currency operator*(Currency a, double d);
    friend Currency operator*(double d, Currency a) { return a * d; }
    // Division by an integer truncates toward zero; by an amount or a double rounds half
    // to even. Division by zero raises EDivByZero.
    friend Currency operator/(Currency a, std::int64_t n);
    friend Currency operator/(Currency a, int n) { return a / static_cast<std::int64_t>(n); }
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator/(Currency a, double d);
    Currency& operator*=(Currency o) { return *this = *this * o; }
    Currency& operator*=(std::int64_t n) { return *this = *this * n; }
    Currency& operator*=(int n) { return *this = *this * n; }
    Currency& operator*=(double d) { return *this = *this * d; }

    // Exact ratio of two amounts as a floating value.
    static double ratio(Currency a, Currency b);

    friend constexpr auto operator<=>(Currency a, Currency b) = default;
    friend constexpr bool operator==(Currency a, Currency b) = default;

    static constexpr Currency max() { return fromRaw(INT64_MAX); }
    static constexpr Currency min() { return fromRaw(INT64_MIN); }

private:
    constexpr Currency(std::int64_t raw, int) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

// CurrToStr / StrToCurr with the locale in force.
std::string CurrToStr(Currency c);
Currency StrToCurr(std::string_view text);
Currency StrToCurrDef(std::string_view text, Currency def);

// Divides a 128-bit value by a positive divisor, halves to even.
std::int64_t roundDivHalfEven(__int128 value, __int128 divisor);

} // namespace core
