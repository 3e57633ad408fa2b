#pragma once
// Split of a payment into principal and interest over the instalments it reaches, with
// the liability's minimum interest and rounding.
#include <map>

#include "core/Currency.h"

namespace kalk {

struct WplOds {
    core::Currency naleznosc;
    core::Currency odsetki;
};

class WplOdsDist : public std::map<int, WplOds> {
public:
    using WplOdsCont = std::map<int, WplOds>;

    // 0: the minimum applies to each entry; 1: to the account's interest as a whole.
    void setPomijanie(int tryb) { pomijanie_ = tryb; }
    void setZaokr(int cyfry) { zaokr_ = cyfry; }
    void setOdsetkiOd(const core::Currency& minimum) { odsetkiOd_ = minimum; }
    void setOdsZKonta(const core::Currency& odsetki) { odsZKonta_ = odsetki; }
    void dodaj(int klucz, const core::Currency& naleznosc, const core::Currency& odsetki);
    // Interest at or below the minimum is dropped.
    void stosujMinimum();
    WplOds podziel(const core::Currency& wplata) const;

private:
    core::Currency odsZKonta_;
    int pomijanie_ = 0;
    int zaokr_ = 0;
    core::Currency odsetkiOd_;
};

}  // namespace kalk
