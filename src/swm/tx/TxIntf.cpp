#include "swm/tx/TxIntf.h"

#include <utility>
#include <vector>

#include "NOMARIS/Adres.h"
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

namespace {

core::TDateTime txData(mng::QueryDB& q, const char* pole) {
    data::Field& f = q.fieldByName(pole);
    return f.IsNull() ? core::TDateTime{} : f.AsDateTime();
}

}  // namespace

std::string txFormaWladania(const std::string& kod) {
    static const std::pair<const char*, const char*> formy[] = {
        {"ww", "Właściciel"},          {"ws", "Współwłaściciel"},       {"mz", "Małżonek"},
        {"ps", "Posiadacz samoistny"}, {"sp", "Spadkobierca"},          {"uz", "Użytkownik"},
        {"uw", "Użytkownik wieczysty"}, {"ad", "Administrator"},        {"dz", "Dzierżawca"},
        {"po", "Posiadacz"},           {"pm", "Pełnomocnik"},           {"wd", "Władający"},
        {"bw", "Były właściciel"},     {"bs", "Były współwłaściciel"}, {"bd", "Były dzierżawca"},
        {"bu", "Były użytkownik"},
    };
    for (const auto& [k, t] : formy)
        if (kod == k) return t;
    return {};
}

bool txKontoIstnieje(const KontoID& konto) { return kontoIstnieje("TX_JED_OPOD", konto); }

Wlasciciele txReadWlasc(const KontoID& konto, int selektor) {
    mng::Query q("TX_JED2WL", "");
    q.addWhere(new mng::ComparePredicate("ID_KONTA_W", ":ID_KONTA_W"));
    q.addWhere(new mng::ComparePredicate("ARCHIWUM", "'N'"));
    q.addWhere(new mng::ComparePredicate("FORMA_WLD", "'bw'", mng::ComparePredicate::Ne));
    if (selektor == 0) q.addWhere(new mng::ComparePredicate("WW", "'T'"));
    q.setOrderBy("WW DESC");
    q.paramByName("ID_KONTA_W").SetAsInteger(konto.getElementID());
    struct Wiersz {
        mng::PodmiotID osoba, drugi;
        int udzL, udzM;
        core::TDateTime od, doDnia;
        bool glowny;
    };
    std::vector<Wiersz> wiersze;
    {
        mng::QueryDB db(q, nullptr);
        db.open();
        for (; !db.isEof(); db.next()) {
            auto i = [&db](const char* pole) { return db.fieldByName(pole).IsNull() ? -1 : db.fieldByName(pole).AsInteger(); };
            wiersze.push_back({mng::PodmiotID(i("ID_OSOBY"), i("ID_ADRESU")),
                               mng::PodmiotID(i("ID_OSOBY_P"), i("ID_ADRESU_P")), i("UDZIAL_L"), i("UDZIAL_M"),
                               txData(db, "DATA_OD"), txData(db, "DATA_DO"), db.fieldByName("WW").AsString() == "T"});
        }
        db.close();
    }
    Wlasciciele wynik;
    for (const Wiersz& w : wiersze) {
        Wlasciciel wl(nms::load(w.osoba, false), Udzial(w.udzL, w.udzM),
                      w.glowny ? Wlasciciel::Glowny : Wlasciciel::Wspolwlasciciel);
        wl.setOkres(w.od, w.doDnia);
        if (w.drugi.isDefined()) {
            if (w.drugi.getIdOsoby() == w.osoba.getIdOsoby()) {
                wl.setAdresKor(nms::load(w.drugi, false).getAdres());
            } else {
                Wlasciciel p(nms::load(w.drugi, false), Udzial(w.udzL, w.udzM), Wlasciciel::Pelnomocnik);
                p.setOkres(w.od, w.doDnia);
                wl.setPelnomocnik(p.getPodmiot());
                if (selektor == 2) wynik.push_back(p);
            }
        }
        wynik.push_back(wl);
    }
    return wynik;
}

std::unique_ptr<WymiarIntf> InterfaceFactoryTX::createWymiarIntf() const {
    return std::make_unique<WymiarIntfTX>(prawne_);
}
std::unique_ptr<DocReaderIntf> InterfaceFactoryTX::createDocReaderIntf() const {
    return std::make_unique<DocReaderIntfTX>(prawne_);
}
std::unique_ptr<WlascReaderIntf> InterfaceFactoryTX::createWlascReaderIntf() const {
    return std::make_unique<WlascReaderIntfTX>(prawne_);
}
std::unique_ptr<KontaLoaderIntf> InterfaceFactoryTX::createKontaLoader() const {
    return std::make_unique<KontaLoaderTX>(prawne_);
}

void WymiarIntfTX::open(const KontoID& konto) {
    mng::QueryDB q;
    q.setSQL(
        "SELECT N.TYP_UL, N.NAZWA_UL, N.NUMER_TX, N.LOKAL_TX, N.KOD, N.MIASTO, N.POCZTA FROM TX_JED2NIER N "
        "JOIN TX_JED_OPOD J ON J.ID_KONTA_W = N.ID_KONTA_W WHERE J.ID_SYSTEMU = :ID_SYSTEMU AND J.ID_KONTA_W = :ID_KONTA_W");
    bindKonto(q, konto);
    q.open();
    if (q.isEmpty()) {
        q.close();
        throw VKEKontoNotExists("Błąd podczas próby wczytania konta wymiarowego", "source\\_sys\\tx\\swm_tx_wymiar_intf",
                                "WymiarIntfTX::open", 65, konto);
    }
    adres_.clear();
    konto_ = konto;
    adres_.setTypUl(q.fieldByName("TYP_UL").AsString());
    adres_.setUlica(q.fieldByName("NAZWA_UL").AsString());
    adres_.setNumer(q.fieldByName("NUMER_TX").AsString());
    adres_.setLokal(q.fieldByName("LOKAL_TX").AsString());
    adres_.setKod(q.fieldByName("KOD").AsString());
    adres_.setMiasto(q.fieldByName("MIASTO").AsString());
    adres_.setPoczta(q.fieldByName("POCZTA").AsString());
    q.close();
}

Wlasciciele WymiarIntfTX::readWlasc(int selektor) { return txReadWlasc(konto_, selektor); }

Wlasciciele WlascReaderIntfTX::read(const KontoID& konto, int selektor) {
    if (!txKontoIstnieje(konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania właścicieli", "source\\_sys\\tx\\swm_tx_wlasc_reader_intf",
                                "WlascReaderIntfTX::read", 38, konto);
    return txReadWlasc(konto, selektor);
}

DocDescp DocReaderIntfTX::read(const KontoID& konto, const DocId& doc) {
    return prawne_ ? readKVL(konto, doc) : readFiskora(konto, doc);
}

DocDescp DocReaderIntfTX::readFiskora(const KontoID& konto, const DocId& doc) {
    mng::QueryDB q;
    q.setSQL("SELECT NR_DECYZJI, DATA, KORVEN FROM TX_DECYZJE WHERE ID_KONTA_W = :ID_KONTA_W AND ID_DECYZJI = :ID_DECYZJI");
    q.paramByName("ID_KONTA_W").SetAsInteger(konto.getElementID());
    q.paramByName("ID_DECYZJI").SetAsInteger(doc.value());
    q.open();
    if (q.isEmpty()) {
        q.close();
        throw VKEDocNotExists(doc, "source\\_sys\\tx\\swm_tx_doc_reader_intf", "DocReaderIntfTX::readFiskora", 43);
    }
    DocDescp d;
    d.setDocId(doc);
    d.setNumer(q.fieldByName("NR_DECYZJI").AsString());
    d.setNumerSprawy(q.fieldByName("KORVEN").AsString());
    d.setData(txData(q, "DATA"));
    d.setRodzaj("Decyzja");
    q.close();
    return d;
}

DocDescp DocReaderIntfTX::readKVL(const KontoID& konto, const DocId& doc) {
    mng::QueryDB q;
    q.setSQL(
        "SELECT D.ID_KONTA_W, D.ID_DEK, D.ROK, D.DATA_OD FROM TX_WYMIAR_P P JOIN TX_DEKLARACJE D "
        "ON D.ID_KONTA_W = P.ID_KONTA_W AND D.ROK = P.ROK AND D.ID_DEK = P.ID_PODZIALU "
        "WHERE P.ID_KONTA_W = :ID_KONTA_W AND P.ID_DECYZJI = :ID_DECYZJI");
    q.paramByName("ID_KONTA_W").SetAsInteger(konto.getElementID());
    q.paramByName("ID_DECYZJI").SetAsInteger(doc.value());
    q.open();
    if (q.isEmpty()) {
        q.close();
        throw VKEDocNotExists(doc, "source\\_sys\\tx\\swm_tx_doc_reader_intf", "DocReaderIntfTX::readKVL", 71);
    }
    DocDescp d;
    d.setDocId(doc);
    d.setNumer(q.fieldByName("ID_KONTA_W").AsString() + "/" + q.fieldByName("ROK").AsString() + "/" +
               q.fieldByName("ID_DEK").AsString());
    d.setData(txData(q, "DATA_OD"));
    d.setRodzaj("Deklaracja");
    q.close();
    return d;
}

KontaLoaderTX::KontaLoaderTX(bool prawne)
    : KontaLoaderSQL("SELECT J.ID_SYSTEMU, J.ID_KONTA_W, N.TYP_UL, N.NAZWA_UL, N.NUMER_TX, N.LOKAL_TX, N.KOD, N.MIASTO, "
                     "N.POCZTA, W.ID_OSOBY, W.ID_ADRESU, W.WW, W.FORMA_WLD FROM TX_JED_OPOD J "
                     "JOIN TX_JED2NIER N ON N.ID_KONTA_W = J.ID_KONTA_W JOIN TX_JED2WL W ON W.ID_KONTA_W = J.ID_KONTA_W "
                     "WHERE W.ID_OSOBY = :ID_OSOBY AND W.ID_ADRESU = :ID_ADRESU AND J.KVL = :KVL AND J.ARCHIWUM = 'N' "
                     "AND W.ARCHIWUM = 'N' ORDER BY J.ID_SYSTEMU, J.ID_KONTA_W",
                     true, {{"KVL", prawne ? "T" : "N"}}) {}

Konto KontaLoaderTX::konto(mng::QueryDB& q) const {
    nms::Adres a;
    auto ustaw = [&q, &a](const char* pole, void (nms::Adres::*set)(const std::string&)) {
        data::Field& f = q.fieldByName(pole);
        if (!f.IsNull()) (a.*set)(f.AsString());
    };
    ustaw("MIASTO", &nms::Adres::setMiasto);
    ustaw("NAZWA_UL", &nms::Adres::setUlica);
    ustaw("NUMER_TX", &nms::Adres::setDom);
    ustaw("LOKAL_TX", &nms::Adres::setLokal);
    ustaw("KOD", &nms::Adres::setKod);
    ustaw("POCZTA", &nms::Adres::setPoczta);
    ustaw("TYP_UL", &nms::Adres::setTypUlicy);
    return Konto(KontoID(mng::SysID(q.fieldByName("ID_SYSTEMU").AsInteger()), q.fieldByName("ID_KONTA_W").AsInteger()),
                 a.getAdresText(true), txFormaWladania(q.fieldByName("FORMA_WLD").AsString()));
}

}  // namespace swm
