#include "swm/DisplayMakers.h"

#include <map>

namespace swm {

namespace {

std::map<int, DisplayKontoMaker>& displayKontoMakers() {
    static auto* m = new std::map<int, DisplayKontoMaker>();
    return *m;
}

}  // namespace

void setDisplayKontoMaker(mng::SysID system, DisplayKontoMaker maker) {
    if (maker)
        displayKontoMakers()[system.getID()] = maker;
    else
        displayKontoMakers().erase(system.getID());
}

bool hasDisplayKontoMaker(mng::SysID system) { return displayKontoMakers().count(system.getID()) > 0; }

bool displayKonto(const KontoID& konto) {
    const auto it = displayKontoMakers().find(konto.getSysID().getID());
    if (it == displayKontoMakers().end()) return false;
    it->second(konto);
    return true;
}

}  // namespace swm
