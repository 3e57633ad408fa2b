#pragma once
// A fraction for ownership shares: the denominator is never 0 and kept positive (the sign
// lives in the numerator). Fractions are not reduced.
#include "core/Exception.h"

namespace varia {

class EUlamek : public core::Exception {
public:
    EUlamek();
    std::string className() const override { return "EUlamek"; }
};

class Ulamek {
public:
    Ulamek() = default;
    // Raises EUlamek for a zero denominator.
    Ulamek(int numerator, int denominator);

    int numerator() const { return numerator_; }
    int denominator() const { return denominator_; }
    // Raises EUlamek for 0 and leaves the fraction unchanged; a negative one moves its sign
    // to the numerator.
    void setDenominator(int d);

    // The sum over the least common denominator, not reduced further.
    Ulamek& operator+=(const Ulamek& other);
    bool operator==(const Ulamek& other) const;
    bool operator!=(const Ulamek& other) const { return !(*this == other); }

private:
    int numerator_ = 0;
    int denominator_ = 1;
};

} // namespace varia
