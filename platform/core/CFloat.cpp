/*
 * Turns doubles into text and back with std::to_chars and std::from_chars, which ignore the
 * locale. ParseCFloat is ScanCFloat plus the demand that the number fill the whole text.
 * ScanCFloat handles white space and the sign itself, and asks beyondLargest which way a value
 * left double's range, because from_chars reports both ways with one error code.
 */
#include "core/CFloat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace core {

namespace {

// Whether an out-of-range numeral ("1e999", "0.000e-999") is too large rather than too small:
// the place of its first significant digit plus its exponent.
bool beyondLargest(std::string_view n)
{
    const std::size_t e = n.find_first_of("eE");
    const std::string_view mant = n.substr(0, e);
    long exp10 = 0;
    if (e != std::string_view::npos) {
        std::size_t i = e + 1;
        const bool neg = i < n.size() && n[i] == '-';
        if (i < n.size() && (n[i] == '-' || n[i] == '+'))
            ++i;
        // The cap ends the loop at 999999 at most, so a very long exponent cannot overflow.
        for (; i < n.size() && exp10 < 100000; ++i)
            exp10 = exp10 * 10 + (n[i] - '0');
        if (neg)
            exp10 = -exp10;
    }
    long place = 0; // digits before the point, from the first significant one
    bool seen = false, point = false;
    for (const char c : mant) {
        if (c == '.') {
            point = true;
        } else if (c != '0' || seen) {
            seen = true;
            if (!point)
                ++place;
        } else if (point) {
            // Zeros between the point and the first significant digit lower the place: "0.001e400"
            // gives -2 + 400, so it is too large.
            --place;
        }
    }
    return seen && place + exp10 > 0;
}

} // namespace

std::string CFloatText(double v, char conv, int precision)
{
    if (precision < 0)
        precision = 6;
    std::chars_format f = std::chars_format::general;
    if (conv == 'f')
        f = std::chars_format::fixed;
    else if (conv == 'e' || conv == 'E')
        f = std::chars_format::scientific;
    // 330 leaves room for the sign, the point and the 309 integer digits of the largest double in
    // fixed form.
    std::string buf(static_cast<std::size_t>(precision) + 330, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, f, precision);
    buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
    if (conv == 'E' || conv == 'G')
        for (char& c : buf)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return buf;
}

std::size_t ScanCFloat(std::string_view s, double& out)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        return 0; // from_chars would take a second minus
    const char* first = s.data() + i;
    double v = 0;
    const auto r = std::from_chars(first, s.data() + s.size(), v);
    if (r.ec == std::errc::invalid_argument)
        return 0;
    // from_chars leaves v unchanged here but still moves ptr past the numeral, so the numeral can
    // be examined again.
    if (r.ec == std::errc::result_out_of_range)
        v = beyondLargest(std::string_view(first, static_cast<std::size_t>(r.ptr - first))) ? HUGE_VAL : 0.0;
    out = neg ? -v : v;
    return static_cast<std::size_t>(r.ptr - s.data());
}

bool ParseCFloat(std::string_view s, double& out)
{
    // ScanCFloat would skip the white space, and for empty text its 0 would equal the size and
    // pass an unset v.
    if (s.empty() || s[0] == ' ' || (s[0] >= '\t' && s[0] <= '\r'))
        return false;
    double v;
    if (ScanCFloat(s, v) != s.size())
        return false;
    out = v;
    return true;
}

} // namespace core
