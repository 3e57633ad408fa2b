#include "konta/KalkOdsetekKsg.h"

#include "konta/SLZOBDC/SlZob.h"

namespace kalk {

KalkOdsetekKsg::KalkOdsetekKsg() : kalk_(std::make_unique<KalkOdsetek>()) { kalk_->setZaokr(2); }

KalkOdsetekKsg::~KalkOdsetekKsg() = default;

KalkOdsetek::Odsetki KalkOdsetekKsg::getOdsetki(const core::Currency& kwota, const core::TDateTime& od,
                                                const core::TDateTime& do_, int idZobow, int kodWymuszony,
                                                bool wyliczenia) {
    bool bez = false;
    if (idZobow != 0) {
        setKodOds(idZobow, kodWymuszony);
        bez = bezOdsetek_;
        if (idZobow != zaokrZobow_) {
            // Below whole grosze the caller rounds: the engine gives 1/10000.
            kalk_->setZaokr(fkdict::SlZob::instance().getZaokr(idZobow) < 2 ? 4 : 2);
            zaokrZobow_ = idZobow;
        }
    }
    KalkOdsetek::Odsetki wynik = bez ? KalkOdsetek::Odsetki(kwota, od, do_, wyliczenia)
                                     : kalk_->oblicz(kwota, od, do_, wyliczenia);
    if (wynik.getKwota() < minimum_) wynik.clear();
    return wynik;
}

void KalkOdsetekKsg::setKodOds(int idZobow, int kodWymuszony) {
    int kod = 0;
    if (kodWymuszony != 0) {
        idZobow_ = -2;
        kod = kodWymuszony;
    } else if (idZobow != idZobow_) {
        kod = fkdict::SlZob::instance().getKodOds(idZobow);
        idZobow_ = idZobow;
        kodZobowiazania_ = kod;
    } else {
        kod = kodZobowiazania_;
    }
    bezOdsetek_ = kod <= 0;
    if (bezOdsetek_ || kod == kod_) return;
    kalk_->setStopyProc(czytajStopyProc(kod));
    kod_ = kod;
}

}  // namespace kalk
