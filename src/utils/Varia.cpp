#include "utils/Varia.h"

#include "core/Convert.h"
#include "core/Text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varia {

double roundTo(double value, int digits)
{
    return core::roundTo(value, digits);
}

core::Currency roundTo(core::Currency value, int digits)
{
    return core::Currency::fromDouble(roundTo(double(value.raw()) / core::Currency::kScale, digits));
}

double percentPart(double amount, double rate, bool ofAmount, int digits)
{
    if (rate <= 0)
        return 0;
    const double part = ofAmount ? amount * rate * 0.01 : amount * rate / (100 + rate);
    return roundTo(part, digits);
}

std::string padRight(const std::string& text, int length, char fill)
{
    return core::padRight(text, length, static_cast<unsigned char>(fill));
}

std::string padLeft(const std::string& text, int length, char fill)
{
    return core::padLeft(text, length, static_cast<unsigned char>(fill));
}

std::string monthName(int month, int width)
{
    static const std::array<const char*, 12> names{
        "Styczeń", "Luty",     "Marzec",      "Kwiecień", "Maj",      "Czerwiec",
        "Lipiec",  "Sierpień", "Wrzesień",    "Październik", "Listopad", "Grudzień"};
    std::string name = (month >= 1 && month <= 12) ? names[static_cast<std::size_t>(month - 1)] : "";
    if (width > 0)
        name = padRight(name, width, ' ');
    return name;
}

std::string sqlDateLiteral(core::TDateTime date)
{
    int y, m, d;
    core::DecodeDate(date, y, m, d);
    char buf[48];
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d'", y, m, d);
    return buf;
}

int yearOf(core::TDateTime date)
{
    int y, m, d;
    core::DecodeDate(date, y, m, d);
    return y;
}

int monthOf(core::TDateTime date)
{
    int y, m, d;
    core::DecodeDate(date, y, m, d);
    return m;
}

int gcd(int a, int b)
{
    if (a == 0 || b == 0)
        return 0;
    long long x = std::llabs(static_cast<long long>(a));
    long long y = std::llabs(static_cast<long long>(b));
    while (y != 0) {
        const long long t = x % y;
        x = y;
        y = t;
    }
    return static_cast<int>(x);
}

} // namespace varia
