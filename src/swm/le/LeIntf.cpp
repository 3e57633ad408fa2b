#include "swm/le/LeIntf.h"

#include "NOMARIS/PlatformNM.h"
#include "core/DateTime.h"
#include "core/Text.h"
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

const char* const kLeLoaderSQL =
    "select ktw.ID_SYSTEMU, ktw.ID_KONTA_W, ktw.NR_UMOWY, ktw.DATA_UM, ktw.NIER_ULICA, ktw.NIER_DOM, pdm.GLOWNY "
    "from LE_KONTA_W ktw inner join LE_PODMIOTY pdm on (pdm.ID_SYSTEMU = ktw.ID_SYSTEMU and "
    "pdm.ID_KONTA_W = ktw.ID_KONTA_W) where pdm.ID_OSOBY = :ID_OSOBY and pdm.ID_ADRESU = :ID_ADRESU and "
    "pdm.ARCHIWUM = 'N'";

}  // namespace

void WymiarIntfLE::open(const KontoID& konto) {
    mng::QueryDB q;
    q.setSQL("select NR_UMOWY, NIER_ULICA, NIER_DOM from LE_KONTA_W where ID_SYSTEMU = :ID_SYSTEMU and "
             "ID_KONTA_W = :ID_KONTA_W");
    bindKonto(q, konto);
    q.open();
    if (q.isEmpty()) {
        q.close();
        throw VKEKontoNotExists("Błąd podczas próby wczytania konta wymiarowego", "source\\_sys\\le\\swm_le_wymiar_intf",
                                "WymiarIntfLE::open", 66, konto);
    }
    nrUmowy_ = q.fieldByName("NR_UMOWY").AsString();
    ulica_ = q.fieldByName("NIER_ULICA").AsString();
    dom_ = q.fieldByName("NIER_DOM").AsString();
    q.close();
    konto_ = konto;
}

void WymiarIntfLE::close() {
    konto_ = KontoID(mng::SysID(kSysLE));
    nrUmowy_.clear();
    ulica_.clear();
    dom_.clear();
}

Wlasciciele WymiarIntfLE::readWlasc(int selektor) { return leReadWlasc(konto_, selektor); }

void WymiarIntfLE::display() { displayKonto(konto_); }

Adres WymiarIntfLE::readAdres() {
    Adres a;
    a.setUlica(ulica_);
    a.setNumer(dom_);
    return a;
}

Wlasciciele leReadWlasc(const KontoID& konto, int selektor) {
    mng::QueryDB q;
    q.setSQL(std::string("select * from LE_PODMIOTY where ID_SYSTEMU = :ID_SYSTEMU and ID_KONTA_W = :ID_KONTA_W "
                         "and ARCHIWUM = 'N'") +
             (selektor == 0 ? " and GLOWNY = 'T'" : ""));
    bindKonto(q, konto);
    struct Wiersz {
        int osoba, adres, adresK;
        bool glowny;
    };
    std::vector<Wiersz> wiersze;
    q.open();
    const data::Field* adresK = q.findField("ID_ADRESU_K");
    for (; !q.isEof(); q.next())
        wiersze.push_back({q.fieldByName("ID_OSOBY").AsInteger(), q.fieldByName("ID_ADRESU").AsInteger(),
                           adresK && !adresK->IsNull() ? adresK->AsInteger() : 0,
                           q.fieldByName("GLOWNY").AsString() == "T"});
    q.close();
    Wlasciciele wynik;
    for (const Wiersz& w : wiersze) {
        Wlasciciel wl(nms::load(mng::PodmiotID(w.osoba, w.adres), false),
                      w.glowny ? Wlasciciel::Glowny : Wlasciciel::Wspolwlasciciel);
        if (!wl.getPodmiot().isDefined()) continue;
        if (w.adresK > 0) {
            const nms::Podmiot kor = nms::load(mng::PodmiotID(w.osoba, w.adresK), true);
            if (kor.isDefined()) wl.setAdresKor(kor.getAdres());
        }
        wynik.push_back(wl);
    }
    return wynik;
}

Wlasciciele WlascReaderIntfLE::read(const KontoID& konto, int selektor) {
    if (!kontoIstnieje("LE_KONTA_W", konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania dzierżawców", "source\\_sys\\le\\swm_le_wlasc_reader_intf",
                                "WlascReaderIntfLE::read", 37, konto);
    return leReadWlasc(konto, selektor);
}

std::string leRodzajDok(int idZobow, const std::string& nazwaZob, bool aneks) {
    switch (idZobow) {
        case 21:
            return aneks ? "Aneks do umowy dzierżawy" : "Umowa dzierżawy";
        case 22:
            return aneks ? "Aneks do umowy najmu" : "Umowa najmu";
        case 23:
        case 24:
        case 61:
            return nazwaZob;
        default:
            return "";
    }
}

DocDescp DocReaderIntfLE::read(const KontoID& konto, const DocId& doc) {
    DocDescp d;
    if (doc.isDefined()) {
        mng::QueryDB q;
        q.setSQL(
            "select ank.RODZAJ_ANK, ank.NR_ANEKSU, ank.DATA_PODP, ktw.ID_ZOBOW, zob.PELNANAZWA as NAZWA_ZOB "
            "from LE_ANEKSY ank inner join LE_KONTA_W ktw on (ktw.ID_SYSTEMU = ank.ID_SYSTEMU and "
            "ktw.ID_KONTA_W = ank.ID_KONTA_W) inner join VK_ZOBOW zob on (zob.ID_ZOBOW = ktw.ID_ZOBOW) "
            "where ank.ID_SYSTEMU = :ID_SYSTEMU and ank.ID_KONTA_W = :ID_KONTA_W and ank.ID_ANEKSU = :ID_ANEKSU");
        bindKonto(q, konto);
        q.paramByName("ID_ANEKSU").SetAsInteger(doc.value());
        q.open();
        if (!q.isEmpty()) {
            d.setDocId(doc);
            d.setNumer(q.fieldByName("NR_ANEKSU").AsString());
            d.setData(core::DateOf(q.fieldByName("DATA_PODP").AsDateTime()));
            d.setRodzaj(leRodzajDok(q.fieldByName("ID_ZOBOW").AsInteger(), q.fieldByName("NAZWA_ZOB").AsString(),
                                    q.fieldByName("RODZAJ_ANK").AsString() == "A"));
            q.close();
            return d;
        }
        q.close();
    }
    mng::QueryDB q;
    q.setSQL("select ktw.ID_ANK_ZERO, ktw.NR_UMOWY, ktw.DATA_UM, ktw.ID_ZOBOW, zob.PELNANAZWA as NAZWA_ZOB "
             "from LE_KONTA_W ktw inner join VK_ZOBOW zob on (zob.ID_ZOBOW = ktw.ID_ZOBOW) "
             "where ktw.ID_SYSTEMU = :ID_SYSTEMU and ktw.ID_KONTA_W = :ID_KONTA_W");
    bindKonto(q, konto);
    q.open();
    if (!q.isEmpty()) {
        d.setDocId(DocId(q.fieldByName("ID_ANK_ZERO").AsInteger()));
        d.setNumer(q.fieldByName("NR_UMOWY").AsString());
        d.setData(core::DateOf(q.fieldByName("DATA_UM").AsDateTime()));
        d.setRodzaj(leRodzajDok(q.fieldByName("ID_ZOBOW").AsInteger(), q.fieldByName("NAZWA_ZOB").AsString(), false));
    }
    q.close();
    return d;
}

KontaLoaderLE::KontaLoaderLE() : KontaLoaderSQL(kLeLoaderSQL, false) {}

Konto KontaLoaderLE::konto(mng::QueryDB& q) const {
    std::string opis = core::Trim(q.fieldByName("NIER_ULICA").AsString());
    const std::string dom = core::Trim(q.fieldByName("NIER_DOM").AsString());
    if (!dom.empty()) opis += (opis.empty() ? "" : " ") + dom;
    return Konto(KontoID(mng::SysID(q.fieldByName("ID_SYSTEMU").AsInteger()), q.fieldByName("ID_KONTA_W").AsInteger()),
                 opis, q.fieldByName("GLOWNY").AsString() == "T" ? "Główny dzierżawca" : "Dzierżawca");
}

}  // namespace swm
