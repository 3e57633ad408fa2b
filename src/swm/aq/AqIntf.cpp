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

bool aqKontoIstnieje(const KontoID& konto) { return kontoIstnieje("AQ_KARTOTEKA", konto, "ID_KARTY"); }

void WymiarIntfAQ::open(const KontoID& konto) {
    if (!aqKontoIstnieje(konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania konta wymiarowego", "source\\_sys\\aq\\swm_aq_wymiar_intf",
                                "WymiarIntfAQ::open", 59, konto);
    konto_ = konto;
    mng::QueryDB q;
    q.setSQL("select adres from AQ_KARTOTEKA where id_systemu = :ID_SYSTEMU and id_karty = :ID_KARTY");
    bindKonto(q, konto, "ID_KARTY");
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

Wlasciciele aqReadWlasc(const KontoID& konto, int selektor) { return readPlatnicyKarty("AQ_PLATNIK", konto, selektor); }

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

KontaLoaderAQ::KontaLoaderAQ() : KontaLoaderSQL(kAqLoaderSQL, false) {}

Konto KontaLoaderAQ::konto(mng::QueryDB& q) const {
    return Konto(KontoID(mng::SysID(q.fieldByName("ID_SYSTEMU").AsInteger()), q.fieldByName("ID_KARTY").AsInteger()),
                 q.fieldByName("ADRES").AsString(), "właściciel");
}

}  // namespace swm
