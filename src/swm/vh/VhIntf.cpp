#include "swm/vh/VhIntf.h"

#include <vector>

#include "NOMARIS/PlatformNM.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "swm/Exceptions.h"

namespace swm {

bool vhKontoIstnieje(const KontoID& konto) { return kontoIstnieje("VH_KARTOTEKA", konto, "ID_KARTY"); }

Wlasciciele vhReadWlasc(const KontoID& konto, int selektor) { return readPlatnicyKarty("VH_PLATNIK", konto, selektor); }

void WymiarIntfVH::open(const KontoID& konto) {
    if (!vhKontoIstnieje(konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania konta wymiarowego", "source\\_sys\\vh\\swm_vh_wymiar_intf",
                                "WymiarIntfVH::open", 52, konto);
    konto_ = konto;
}

Wlasciciele WymiarIntfVH::readWlasc(int selektor) { return vhReadWlasc(konto_, selektor); }

Wlasciciele WlascReaderIntfVH::read(const KontoID& konto, int selektor) {
    if (!vhKontoIstnieje(konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania właścicieli", "source\\_sys\\vh\\swm_vh_wlasc_reader_intf",
                                "WlascReaderIntfVH::read", 37, konto);
    return vhReadWlasc(konto, selektor);
}

// Raises at load when the statement cannot be prepared (a database without the system's tables).
KontaLoaderVH::KontaLoaderVH()
    : KontaLoaderSQL("SELECT * FROM VH_PLATNIK WHERE ID_OSOBY = :ID_OSOBY AND ID_ADRESU = :ID_ADRESU", true) {}

Konto KontaLoaderVH::konto(mng::QueryDB& q) const {
    return Konto(KontoID(mng::SysID(q.fieldByName("ID_SYSTEMU").AsInteger()), q.fieldByName("ID_KARTY").AsInteger()), "",
                 "właściel");
}

}  // namespace swm
