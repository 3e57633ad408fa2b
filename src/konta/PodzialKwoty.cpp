#include "konta/PodzialKwoty.h"

#include <algorithm>
#include <cstdint>

namespace konta {

namespace {

// n / d rounded to the nearest whole, halves away from zero; d above 0.
__int128 podzialKwotyZaokr(__int128 n, __int128 d) {
    return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

// The rounding step of a liability's digits in 1/10000 units: the grosz for 2 digits and
// more, 10 grosze for 1, the złoty for 0, ten złoty for -1 ...
long long podzialKwotyJednostka(int cyfry) {
    long long j = 100;
    for (int c = std::max(cyfry, -4); c < 2; ++c) j *= 10;
    return j;
}

}  // namespace

core::Currency czescKwoty(core::Currency kwota, long long licz, long long mian, long long jednostka) {
    if (mian < 0) {
        licz = -licz;
        mian = -mian;
    }
    const __int128 ile = podzialKwotyZaokr(__int128(kwota.raw()) * licz, __int128(mian) * jednostka);
    return core::Currency::fromRaw(static_cast<std::int64_t>(ile * jednostka));
}

void rozdajReszte(std::vector<core::Currency>& czesci, const std::vector<std::size_t>& kolejnosc,
                  core::Currency reszta, const std::vector<long long>& jednostki) {
    if (kolejnosc.empty() || reszta.isZero()) return;
    const long long znak = reszta.raw() < 0 ? -1 : 1;
    long long zostalo = reszta.raw() * znak;
    for (bool dano = true; dano;) {
        dano = false;
        for (std::size_t k = kolejnosc.size(); k-- > 0;) {
            const long long j = jednostki.empty() ? 100 : jednostki[k];
            if (j > zostalo) continue;
            czesci[kolejnosc[k]] += core::Currency::fromRaw(znak * j);
            zostalo -= j;
            dano = true;
        }
    }
    czesci[kolejnosc.back()] += core::Currency::fromRaw(znak * zostalo);
}

std::vector<core::Currency> podzielOdsetki(core::Currency odsetki, const std::vector<WagaOdsetek>& wagi) {
    std::vector<core::Currency> udzialy(wagi.size());
    long long suma = 0;
    for (const WagaOdsetek& w : wagi) suma += w.naleznosc.raw();
    if (suma == 0 || odsetki.isZero()) return udzialy;
    const core::Currency calosc = odsetki.abs();
    core::Currency zostalo = calosc;
    std::vector<std::size_t> zNaleznoscia;  // the liabilities that take part in the rest
    std::vector<long long> jednostki;
    for (std::size_t i = 0; i < wagi.size(); ++i) {
        const long long a = wagi[i].naleznosc.raw();
        if (a == 0 || (a < 0) != (suma < 0)) continue;
        zNaleznoscia.push_back(i);
        jednostki.push_back(podzialKwotyJednostka(wagi[i].cyfry));
        core::Currency u = czescKwoty(calosc, a, suma, jednostki.back());
        // A share rounded up past what is left takes only that.
        u = std::min(std::max(u, core::Currency()), zostalo);
        udzialy[i] = u;
        zostalo -= u;
    }
    rozdajReszte(udzialy, zNaleznoscia, zostalo, jednostki);
    if (odsetki < core::Currency())
        for (core::Currency& u : udzialy) u = -u;
    return udzialy;
}

}  // namespace konta
