#include "KsiegowanieWyciagu.h"

#include <utility>

namespace wyciagi {

namespace {
Ksiegowanie& zainstalowaneKsiegowanie()
{
    static Ksiegowanie k;
    return k;
}
}  // namespace

void ustawKsiegowanie(Ksiegowanie ksiegowanie) { zainstalowaneKsiegowanie() = std::move(ksiegowanie); }

const Ksiegowanie* ksiegowanie()
{
    const Ksiegowanie& k = zainstalowaneKsiegowanie();
    return k.dostepne && k.ksieguj ? &k : nullptr;
}

}  // namespace wyciagi
