#pragma once
// What the posting groups need of the interest calculator of postings: the interest of
// an amount between two dates (both counted) for a liability. The interest subsystem
// supplies the implementation.
#include "core/Currency.h"
#include "core/DateTime.h"

namespace kalk {

class KalkOdsetek {
public:
    class Odsetki {
    public:
        Odsetki() = default;
        explicit Odsetki(core::Currency kwota) : kwota_(kwota) {}
        core::Currency getKwota() const { return kwota_; }

    private:
        core::Currency kwota_;
    };
};

class KalkOdsetekKsg {
public:
    virtual ~KalkOdsetekKsg() = default;
    // idZobow 0: the calculator's own rate table; kodWymuszony 0: no forced table.
    virtual KalkOdsetek::Odsetki getOdsetki(core::Currency kwota, core::TDateTime od, core::TDateTime do_,
                                            int idZobow, int kodWymuszony, int argZaokr) = 0;
};

}  // namespace kalk
