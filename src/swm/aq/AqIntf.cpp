#include "swm/aq/AqIntf.h"

#include "NOMARIS/PlatformNM.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "swm/DisplayMakers.h"
#include "swm/Exceptions.h"

namespace swm {

namespace {

// Payer and card are matched on the card alone: every card is one of system 20.
const char* const kAqLoaderSQL =
    "select p.*, k.adres from aq_platnik p, aq_kartoteka k where p.id_karty=k.id_karty and id_osoby=:ID_OSOBY and "
    "id_adresu=:ID_ADRESU";

}  // namespace

std::unique_ptr<WymiarIntf> InterfaceFactoryAQ::createWymiarIntf() const { return std::make_unique<WymiarIntfAQ>(); }
std::unique_ptr<DocReaderIntf> InterfaceFactoryAQ::createDocReaderIntf() const {
    return std::make_unique<DocReaderIntfAQ>();
}
std::unique_ptr<WlascReaderIntf> InterfaceFactoryAQ::createWlascReaderIntf() const {
    return std::make_unique<WlascReaderIntfAQ>();
}
std::unique_ptr<KontaLoaderIntf> InterfaceFactoryAQ::createKontaLoader() const {
    return std::make_unique<KontaLoaderAQ>();
}

bool aqKontoIstnieje(const KontoID& konto) {
    mng::Query q("AQ_KARTOTEKA", "");
    q.addWhere(new mng::ComparePredicate("ID_SYSTEMU", ":ID_SYSTEMU"));
    q.addWhere(new mng::ComparePredicate("ID_KARTY", ":ID_KARTY"));
    q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    q.paramByName("ID_KARTY").SetAsInteger(konto.getElementID());
    return mng::Manager::getInstance().getRecordCount(q) > 0;
}

void WymiarIntfAQ::open(const KontoID& konto) {
    if (!aqKontoIstnieje(konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania konta wymiarowego", "source\\_sys\\aq\\swm_aq_wymiar_intf",
                                "WymiarIntfAQ::open", 59, konto);
    konto_ = konto;
    mng::QueryDB q;
    q.setSQL("select adres from AQ_KARTOTEKA where id_systemu = :ID_SYSTEMU and id_karty = :ID_KARTY");
    q.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    q.paramByName("ID_KARTY").SetAsInteger(konto.getElementID());
    q.open();
    const bool jest = !q.isEmpty();
    if (jest) {
        adres_.clear();
        adres_.setUlica(q.fieldByName("ADRES").AsString());
    }
    q.close();
    if (!jest)
        throw VKEKontoNotExists("Błąd podczas próby wczytania konta wymiarowego", "source\\_sys\\aq\\swm_aq_wymiar_intf",
                                "WymiarIntfAQ::open", 73, konto);
}

Wlasciciele WymiarIntfAQ::readWlasc(int selektor) { return aqReadWlasc(konto_, selektor); }

void WymiarIntfAQ::display() { displayKonto(konto_); }

Wlasciciele aqReadWlasc(const KontoID& konto, int selektor) {
    mng::Query query("AQ_PLATNIK", "ID_OSOBY,ID_ADRESU,LP");
    query.addWhere(new mng::ComparePredicate("ID_SYSTEMU", ":ID_SYSTEMU"));
    query.addWhere(new mng::ComparePredicate("ID_KARTY", ":ID_KARTY"));
    if (selektor == 0) query.addWhere(new mng::ComparePredicate("LP", "1"));
    query.paramByName("ID_SYSTEMU").SetAsInteger(konto.getSysID().getID());
    query.paramByName("ID_KARTY").SetAsInteger(konto.getElementID());
    struct Wiersz {
        int osoba, adres;
        bool glowny;
    };
    std::vector<Wiersz> wiersze;
    mng::QueryDB q;
    q.openQuery(query);
    for (; !q.isEof(); q.next())
        wiersze.push_back({q.fieldByName("ID_OSOBY").AsInteger(), q.fieldByName("ID_ADRESU").AsInteger(),
                           q.fieldByName("LP").AsInteger() == 1});
    q.close();
    Wlasciciele wynik;
    for (const Wiersz& w : wiersze)
        wynik.emplace_back(nms::load(mng::PodmiotID(w.osoba, w.adres), false),
                           w.glowny ? Wlasciciel::Glowny : Wlasciciel::Wspolwlasciciel);
    return wynik;
}

Wlasciciele WlascReaderIntfAQ::read(const KontoID& konto, int selektor) {
    if (!aqKontoIstnieje(konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania właścicieli", "source\\_sys\\aq\\swm_aq_wlasc_reader_intf",
                                "WlascReaderIntfAQ::read", 37, konto);
    return aqReadWlasc(konto, selektor);
}

DocDescp DocReaderIntfAQ::read(const KontoID& konto, const DocId& doc) {
    mng::Query query("AQ_FAKTURY", "dok_ident, numer_dok, data_ks");
    query.addWhere(new mng::ComparePredicate("ID_KONTA_W", ":ID_KONTA_W"));
    query.addWhere(new mng::ComparePredicate("DOK_IDENT", ":DOK_IDENT"));
    query.paramByName("ID_KONTA_W").SetAsInteger(konto.getElementID());
    query.paramByName("DOK_IDENT").SetAsInteger(doc.value());
    mng::QueryDB q;
    q.openQuery(query);
    if (q.isEmpty()) {
        q.close();
        throw VKEDocNotExists(doc, "source\\_sys\\aq\\swm_aq_doc_reader_intf", "DocReaderIntfAQ::read", 48);
    }
    DocDescp d;
    d.setDocId(doc);
    d.setNumer(q.fieldByName("NUMER_DOK").AsString());
    d.setData(q.fieldByName("DATA_KS").AsDateTime());
    d.setRodzaj("Faktura VAT");
    q.close();
    return d;
}

KontaLoaderAQ::KontaLoaderAQ() : query_(std::make_unique<mng::QueryDB>()) {
    try {
        prepare();
    } catch (...) {
        // A database without the water tables: load raises then.
    }
}

KontaLoaderAQ::~KontaLoaderAQ() = default;

void KontaLoaderAQ::prepare() {
    query_->setSQL(kAqLoaderSQL);
    query_->prepare();
    prepared_ = true;
}

Konta KontaLoaderAQ::load(const mng::PodmiotID& podmiot) {
    if (!prepared_) prepare();
    query_->paramByName("ID_OSOBY").SetAsInteger(podmiot.getIdOsoby());
    query_->paramByName("ID_ADRESU").SetAsInteger(podmiot.getIdAdresu());
    Konta konta;
    try {
        query_->open();
        for (; !query_->isEof(); query_->next())
            konta.add(Konto(KontoID(mng::SysID(query_->fieldByName("ID_SYSTEMU").AsInteger()),
                                    query_->fieldByName("ID_KARTY").AsInteger()),
                            query_->fieldByName("ADRES").AsString(), "właściciel"));
        query_->close();
    } catch (...) {
        query_->close();
        throw;
    }
    return konta;
}

}  // namespace swm
