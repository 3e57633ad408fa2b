#pragma once
// The sums a distribution window hands to its write (RozNalCommit, RozNal2Commit): the
// principal of the chosen dues, the part booked on it, the interest and the costs.
#include "core/Currency.h"

namespace ksiegowy {

class RozNalSumy {
public:
    void setSumaNal(core::Currency v) { sumaNal_ = v; }
    core::Currency getSumaNal() const { return sumaNal_; }
    void setSumaNaNal(core::Currency v) { sumaNaNal_ = v; }
    core::Currency getSumaNaNal() const { return sumaNaNal_; }
    void setOdsetki(core::Currency v) { odsetki_ = v; }
    core::Currency getOdsetki() const { return odsetki_; }
    void setKoszty(core::Currency v) { koszty_ = v; }
    core::Currency getKoszty() const { return koszty_; }

protected:
    core::Currency sumaNal_, sumaNaNal_, odsetki_, koszty_;
};

}  // namespace ksiegowy
