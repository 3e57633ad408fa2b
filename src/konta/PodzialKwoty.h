#pragma once
// Splitting an amount into parts by exact fractions, to the grosz: the owners' shares of a
// charge and the interest of a payment over the liabilities it paid.
#include <vector>

#include "core/Currency.h"

namespace konta {

// licz/mian of the amount, exactly, rounded half away from zero to a whole number of
// `jednostka` (in 1/10000 units: 100 is the grosz). mian is not 0.
core::Currency czescKwoty(core::Currency kwota, long long licz, long long mian, long long jednostka = 100);

// Hands `reszta` out to the parts named by `kolejnosc`, the last named first and round
// again, one step of the part's own unit at a time (in 1/10000 units, `jednostki` in the
// order of `kolejnosc`; the grosz for every part when empty), skipping a part whose unit is
// more than is left; the parts grow (for a negative rest, shrink) by the rest, and what is
// left below every unit goes to the last part named.
void rozdajReszte(std::vector<core::Currency>& czesci, const std::vector<std::size_t>& kolejnosc,
                  core::Currency reszta, const std::vector<long long>& jednostki = {});

// One liability's place in an interest split: the principal written to it and the digits its
// amounts are rounded to (VK_ZOBOW.ZAOKR).
struct WagaOdsetek {
    core::Currency naleznosc;
    int cyfry = 2;
};

// The interest over the liabilities in proportion to their principal: each share the exact
// fraction rounded to its liability's digits, never more than what is left of the interest,
// never of the other sign; what rounding left over is handed out from the last liability
// with principal back, in steps of each liability's digits where they fit (rozdajReszte),
// so the shares always total the interest. All shares are 0 when the principal totals 0.
std::vector<core::Currency> podzielOdsetki(core::Currency odsetki, const std::vector<WagaOdsetek>& wagi);

}  // namespace konta
