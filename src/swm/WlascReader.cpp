#include "swm/WlascReader.h"

#include <map>

#include "swm/InterfacesMan.h"

namespace swm {

namespace {

std::map<int, FabrykaCzytnika>& zastepczeCzytniki() {
    static auto* f = new std::map<int, FabrykaCzytnika>();
    return *f;
}

}  // namespace

void rejestrujCzytnikWlascicieli(int idSystemu, FabrykaCzytnika fabryka) {
    if (fabryka)
        zastepczeCzytniki()[idSystemu] = std::move(fabryka);
    else
        zastepczeCzytniki().erase(idSystemu);
}

WlascReader::WlascReader(mng::SysID system) {
    auto& f = zastepczeCzytniki();
    if (auto it = f.find(system.getID()); it != f.end()) {
        zastepczy_ = it->second();
        return;
    }
    intf_ = InterfacesMan::instance().createWlascReaderIntf(system);
}

WlascReader::~WlascReader() = default;

void WlascReader::reset() {
    intf_.reset();
    zastepczy_.reset();
}

Wlasciciele WlascReader::read(const KontoID& konto, int selektor) {
    if (zastepczy_) return zastepczy_->read(konto, selektor);
    if (!intf_)
        throw VKEUndefinedIntf("Odczytaj właścicieli konta wymiarowego", "source\\_common\\swm_wlasc_reader",
                               "WlascReader::read", __LINE__);
    return intf_->read(konto, selektor);
}

}  // namespace swm
