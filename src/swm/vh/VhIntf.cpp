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

bool vhKontoIstnieje(const KontoID& konto) {
    mng::Query q("VH_KARTOTEKA", "");
    q.addWhere(new mng::ComparePredicate("ID_SYSTEMU", ":ID_SYSTEMU"));
    q.addWhere(new mng::ComparePredicate("ID_KARTY", ":ID_KARTY"));
    q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    q.paramByName("ID_KARTY").SetAsInteger(konto.getElementID());
    return mng::Manager::getInstance().getRecordCount(q) > 0;
}

Wlasciciele vhReadWlasc(const KontoID& konto, int selektor) {
    mng::Query q("VH_PLATNIK", "ID_OSOBY, ID_ADRESU, LP");
    q.addWhere(new mng::ComparePredicate("ID_SYSTEMU", ":ID_SYSTEMU"));
    q.addWhere(new mng::ComparePredicate("ID_KARTY", ":ID_KARTY"));
    if (selektor == 0) q.addWhere(new mng::ComparePredicate("LP", "1"));
    q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    q.paramByName("ID_KARTY").SetAsInteger(konto.getElementID());
    std::vector<std::pair<mng::PodmiotID, bool>> wiersze;
    {
        mng::QueryDB db(q, nullptr);
        db.open();
        for (; !db.isEof(); db.next())
            wiersze.emplace_back(mng::PodmiotID(db.fieldByName("ID_OSOBY").AsInteger(), db.fieldByName("ID_ADRESU").AsInteger()),
                                 !db.fieldByName("LP").IsNull() && db.fieldByName("LP").AsInteger() == 1);
        db.close();
    }
    Wlasciciele wynik;
    for (const auto& [id, glowny] : wiersze)
        wynik.emplace_back(nms::load(id, false), glowny ? Wlasciciel::Glowny : Wlasciciel::Wspolwlasciciel);
    return wynik;
}

std::unique_ptr<WymiarIntf> InterfaceFactoryVH::createWymiarIntf() const { return std::make_unique<WymiarIntfVH>(); }
std::unique_ptr<DocReaderIntf> InterfaceFactoryVH::createDocReaderIntf() const {
    return std::make_unique<DocReaderIntfVH>();
}
std::unique_ptr<WlascReaderIntf> InterfaceFactoryVH::createWlascReaderIntf() const {
    return std::make_unique<WlascReaderIntfVH>();
}
std::unique_ptr<KontaLoaderIntf> InterfaceFactoryVH::createKontaLoader() const {
    return std::make_unique<KontaLoaderVH>();
}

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

KontaLoaderVH::KontaLoaderVH() : query_(std::make_unique<mng::QueryDB>()) {
    try {
        prepare();
    } catch (...) {
    }
}

KontaLoaderVH::~KontaLoaderVH() = default;

void KontaLoaderVH::prepare() {
    query_->setSQL("SELECT * FROM VH_PLATNIK WHERE ID_OSOBY = :ID_OSOBY AND ID_ADRESU = :ID_ADRESU");
    auto& man = mng::ManagerDB::instance().man();
    man.setParamType(mng::fkInteger, &query_->paramByName("ID_OSOBY"));
    man.setParamType(mng::fkInteger, &query_->paramByName("ID_ADRESU"));
    query_->prepare();
    prepared_ = true;
}

Konta KontaLoaderVH::load(const mng::PodmiotID& podmiot) {
    if (!prepared_) prepare();
    Konta konta;
    try {
        query_->paramByName("ID_OSOBY").SetAsInteger(podmiot.getIdOsoby());
        query_->paramByName("ID_ADRESU").SetAsInteger(podmiot.getIdAdresu());
        query_->open();
        for (; !query_->isEof(); query_->next())
            konta.add(Konto(KontoID(mng::SysID(query_->fieldByName("ID_SYSTEMU").AsInteger()),
                                    query_->fieldByName("ID_KARTY").AsInteger()),
                            "", "właściel"));
        query_->close();
    } catch (...) {
        query_->close();
        throw;
    }
    return konta;
}

}  // namespace swm
