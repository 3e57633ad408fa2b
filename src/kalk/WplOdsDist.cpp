#include "kalk/WplOdsDist.h"

#include "utils/Varia.h"

namespace kalk {

void WplOdsDist::dodaj(int klucz, const core::Currency& naleznosc, const core::Currency& odsetki) {
    WplOds& w = (*this)[klucz];
    w.naleznosc += naleznosc;
    w.odsetki += odsetki;
}

void WplOdsDist::stosujMinimum() {
    for (auto& [klucz, w] : *this) {
        const bool zero = pomijanie_ == 1 ? odsZKonta_ <= odsetkiOd_ : w.odsetki <= odsetkiOd_;
        if (zero) w.odsetki = core::Currency();
    }
}

WplOds WplOdsDist::podziel(const core::Currency& wplata) const {
    core::Currency suma;
    core::Currency reszta = wplata;
    for (const auto& [klucz, w] : *this) {
        const core::Currency p = w.naleznosc, i = w.odsetki;
        if (reszta >= p + i) {
            const core::Currency ip = varia::roundTo(i, zaokr_);
            suma += ip;
            reszta = reszta - p - ip;
        } else {
            // Interest in proportion; an entry holding nothing in total bears none.
            const std::int64_t razem = (p + i).raw();
            if (razem != 0) {
                const __int128 s = __int128((i * p).raw()) * core::Currency::kScale / razem;
                suma += varia::roundTo(core::Currency::fromRaw(std::int64_t(s)), zaokr_);
            }
            reszta = core::Currency();
        }
        if (reszta.raw() <= 0) break;
    }
    return {wplata - suma, suma};
}

}  // namespace kalk
