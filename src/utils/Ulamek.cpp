#include "utils/Ulamek.h"

#include "utils/Varia.h"

namespace varia {

EUlamek::EUlamek() : core::Exception("Mianownik nie może być równy zero!") {}

Ulamek::Ulamek(int numerator, int denominator) : numerator_(numerator)
{
    setDenominator(denominator);
}

void Ulamek::setDenominator(int d)
{
    if (d == 0)
        throw EUlamek();
    if (d < 0) {
        numerator_ = -numerator_;
        denominator_ = -d;
    } else {
        denominator_ = d;
    }
}

Ulamek& Ulamek::operator+=(const Ulamek& other)
{
    const int g = gcd(denominator_, other.denominator_);
    numerator_ = (denominator_ / g) * other.numerator_ + (other.denominator_ / g) * numerator_;
    denominator_ = (other.denominator_ / g) * denominator_;
    return *this;
}

bool Ulamek::operator==(const Ulamek& other) const
{
    const int g = gcd(denominator_, other.denominator_);
    return static_cast<long long>(other.denominator_ / g) * numerator_ ==
           static_cast<long long>(denominator_ / g) * other.numerator_;
}

} // namespace varia
