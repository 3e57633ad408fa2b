#include "swm/KsgIntf.h"

#include "NOMARIS/PlatformNM.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "swm/Exceptions.h"
#include "swm/KontoDB.h"

namespace swm {

namespace {

const char* const kKontoSQL = "SELECT * FROM VK_KONTA_W WHERE ID_SYSTEMU = :ID_SYSTEMU AND ID_KONTA_W = :ID_KONTA_W";

}  // namespace

std::unique_ptr<WymiarIntf> InterfaceFactoryKSG::createWymiarIntf() const {
    return std::make_unique<WymiarIntfKSG>(system_);
}
std::unique_ptr<DocReaderIntf> InterfaceFactoryKSG::createDocReaderIntf() const {
    return std::make_unique<DocReaderIntfKSG>(system_);
}
std::unique_ptr<WlascReaderIntf> InterfaceFactoryKSG::createWlascReaderIntf() const {
    return std::make_unique<WlascReaderIntfKSG>(system_);
}
std::unique_ptr<KontaLoaderIntf> InterfaceFactoryKSG::createKontaLoader() const {
    return std::make_unique<KontaLoaderKSG>(system_);
}

void WymiarIntfKSG::open(const KontoID& konto) {
    mng::QueryDB q;
    q.setSQL(kKontoSQL);
    bindKonto(q, konto);
    q.open();
    const bool jest = !q.isEmpty();
    q.close();
    if (!jest)
        throw VKEKontoNotExists("Błąd podczas próby wczytania konta wymiarowego", "source\\_sys\\ksg\\swm_ksg_wymiar_intf",
                                "WymiarIntfKSG::open", 63, konto);
    konto_ = konto;
}

Wlasciciele WymiarIntfKSG::readWlasc(int selektor) { return readWlascicieleKSG(konto_, selektor); }

std::string WymiarIntfKSG::readSpecialTrait() {
    mng::QueryDB q;
    q.setSQL(kKontoSQL);
    bindKonto(q, konto_);
    q.open();
    std::string uwagi = q.isEmpty() ? std::string() : q.fieldByName("UWAGI").AsString();
    q.close();
    return uwagi;
}

Wlasciciele readWlascicieleKSG(const KontoID& konto, int selektor) {
    mng::QueryDB q;
    q.setSQL(std::string("SELECT ID_OSOBY, ID_ADRESU, STATUS, UDZIAL_L, UDZIAL_M FROM OB_WL2KW WHERE ID_SYSTEMU = :ID_SYSTEMU "
                         "AND ID_KONTA_W = :ID_KONTA_W AND ") +
             (selektor == 0 ? "STATUS = 'G'" : "STATUS IN ('G','I')"));
    bindKonto(q, konto);
    struct Wiersz {
        int osoba, adres;
        bool glowny;
        int licznik, mianownik;
    };
    auto liczba = [&q](const char* pole) { return q.fieldByName(pole).IsNull() ? 0 : q.fieldByName(pole).AsInteger(); };
    std::vector<Wiersz> wiersze;
    q.open();
    for (; !q.isEof(); q.next())
        wiersze.push_back({q.fieldByName("ID_OSOBY").AsInteger(), q.fieldByName("ID_ADRESU").AsInteger(),
                           q.fieldByName("STATUS").AsString() == "G", liczba("UDZIAL_L"), liczba("UDZIAL_M")});
    q.close();
    Wlasciciele wynik;
    for (const Wiersz& w : wiersze) {
        wynik.emplace_back(nms::load(mng::PodmiotID(w.osoba, w.adres), false),
                           w.glowny ? Wlasciciel::Glowny : Wlasciciel::Wspolwlasciciel);
        // The share as the owner's row keeps it.
        if (w.licznik > 0 && w.mianownik > 0)
            wynik.back().setUdzial(w.licznik, w.mianownik);
    }
    return wynik;
}

Wlasciciele WlascReaderIntfKSG::read(const KontoID& konto, int selektor) {
    mng::Query q("VK_KONTA_W", "");
    q.addWhere(new mng::ComparePredicate("ID_SYSTEMU", ":ID_SYSTEMU"));
    q.addWhere(new mng::ComparePredicate("ID_KONTA_W", ":ID_KONTA_W"));
    q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    q.paramByName("ID_KONTA_W").SetAsInteger(konto.getElementID());
    if (mng::Manager::getInstance().getRecordCount(q) <= 0)
        throw VKEKontoNotExists("Błąd podczas próby wczytania właścicieli", "source\\_sys\\ksg\\swm_ksg_wlasc_reader_intf",
                                "WlascReaderIntfKSG::read", 39, konto);
    return readWlascicieleKSG(konto, selektor);
}

KontaLoaderKSG::KontaLoaderKSG(mng::SysID system) : system_(system), query_(std::make_unique<mng::QueryDB>()) {}

KontaLoaderKSG::~KontaLoaderKSG() = default;

Konta KontaLoaderKSG::load(const mng::PodmiotID& podmiot) {
    query_->setSQL(
        "SELECT WL.*, KW.UWAGI FROM OB_WL2KW WL JOIN VK_KONTA_W KW ON KW.ID_SYSTEMU = WL.ID_SYSTEMU "
        "AND KW.ID_KONTA_W = WL.ID_KONTA_W WHERE WL.ID_OSOBY = :ID_OSOBY AND WL.ID_ADRESU = :ID_ADRESU "
        "AND WL.ID_SYSTEMU = :ID_SYSTEMU AND WL.STATUS IN ('G','I')");
    query_->paramByName("ID_OSOBY").SetAsInteger(podmiot.getIdOsoby());
    query_->paramByName("ID_ADRESU").SetAsInteger(podmiot.getIdAdresu());
    query_->paramByName("ID_SYSTEMU").SetAsInteger(system_.getID());
    Konta konta;
    query_->open();
    for (; !query_->isEof(); query_->next())
        konta.add(Konto(KontoID(mng::SysID(query_->fieldByName("ID_SYSTEMU").AsInteger()),
                                query_->fieldByName("ID_KONTA_W").AsInteger()),
                        query_->fieldByName("UWAGI").AsString(),
                        query_->fieldByName("STATUS").AsString() == "G" ? "Właściciel główny" : "Współwłaściciel"));
    query_->close();
    return konta;
}

}  // namespace swm
