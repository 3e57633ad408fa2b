#pragma once
// The ledger's interest adapter: the interest on an amount between two dates (both
// counted) for one liability, with the rate table the liability names in VK_ZOBOW (or a
// forced table). The table is read again only when the liability's table changes. A
// liability that names no table (ODSETKI 0 or less) bears no interest. For a liability
// rounded below whole grosze the interest comes back unrounded, so the caller's rounding
// to ZAOKR is the only one.
#include <memory>

#include "kalk/KalkOdsetek.h"
#include "core/Currency.h"
#include "core/DateTime.h"

namespace kalk {

class KalkOdsetekKsg {
public:
    KalkOdsetekKsg();
    KalkOdsetekKsg(const KalkOdsetekKsg&) = delete;
    KalkOdsetekKsg& operator=(const KalkOdsetekKsg&) = delete;
    // Virtual only so that tests of the posting groups can count days instead.
    virtual ~KalkOdsetekKsg();

    // idZobow 0: the table loaded now; kodWymuszony 0: the liability's own table.
    virtual KalkOdsetek::Odsetki getOdsetki(const core::Currency& kwota, const core::TDateTime& od,
                                            const core::TDateTime& do_, int idZobow, int kodWymuszony,
                                            bool wyliczenia);
    void setKodOds(int idZobow, int kodWymuszony);

    // The code of the table loaded into the engine (0: none).
    int getKodBiezacy() const { return kod_; }

private:
    std::unique_ptr<KalkOdsetek> kalk_;
    int idZobow_ = 0;
    int kod_ = 0;
    core::Currency minimum_;
    int kodZobowiazania_ = 0;  // the cached liability's own code
    bool bezOdsetek_ = false;  // the asked liability names no table
    int zaokrZobow_ = 0;       // liability whose rounding the engine holds
};

}  // namespace kalk
