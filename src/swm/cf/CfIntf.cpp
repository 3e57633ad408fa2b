#include "swm/cf/CfIntf.h"

#include "core/Convert.h"
#include "NOMARIS/PlatformNM.h"
#include "data/Field.h"
#include "data/Params.h"
#include "manager/Manager.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "swm/DisplayMakers.h"
#include "swm/Exceptions.h"
#include "swm/Ksiegowanie.h"

namespace swm {

namespace {

const mng::SysID kSysCF(22);

std::string cfFirstLetter(const std::string& s) { return s.empty() ? std::string() : s.substr(0, 1); }

// The rows of CF_SKLADNIKI a write-back touches: the account, one component when given.
std::string cfSkladnikiWhere(bool filtr) {
    return std::string(" WHERE ID_KONTA = :ID_KONTA") + (filtr ? " AND ID_SKL = :ID_SKL" : "");
}

void cfBindSkladniki(mng::QueryDB& q, int konto, bool filtr, int skl) {
    q.paramByName("ID_KONTA").SetAsInteger(konto);
    if (filtr) q.paramByName("ID_SKL").SetAsInteger(skl);
}

}  // namespace

std::string cfRolaText(const std::string& rodzWl) {
    const std::string l = cfFirstLetter(rodzWl);
    if (l == "G") return "Główny płatnik";
    if (l == "I" || l == "W") return "Współpłatnik";
    if (l == "P") return "Pełnomocnik";
    return {};
}

int cfRola(const std::string& rodzWl) {
    const std::string l = cfFirstLetter(rodzWl);
    if (l == "G") return Wlasciciel::Glowny;
    if (l == "P") return Wlasciciel::Pelnomocnik;
    return Wlasciciel::Wspolwlasciciel;
}

std::string cfRodzajDokumentu(const std::string& typ) {
    const std::string l = cfFirstLetter(typ);
    if (l == "U") return "Decyzja";
    if (l == "F") return "Faktura VAT";
    if (l == "K") return "Faktura VAT - korekta";
    if (l == "P") return "Postanowienie";
    if (l == "W") return "Powiadomienie";
    if (l == "X") return "Zezwolenie";
    if (l == "Z") return "Wezwanie";
    return {};
}

bool cfKontoIstnieje(const KontoID& konto) { return kontoIstnieje("CF_KONTA", konto, "ID_KONTA", false); }

Wlasciciele cfReadWlasc(const KontoID& konto, int selektor) {
    mng::Query q("CF_PLATNICY", "ID_OSOBY, ID_ADRESU, RODZ_WL");
    q.addWhere(new mng::ComparePredicate("ID_KONTA", ":ID_KONTA"));
    if (selektor == 0)
        q.addWhere(new mng::ComparePredicate("RODZ_WL", "'G'"));
    else if (selektor == 1)
        q.addWhere(new mng::ComparePredicate("RODZ_WL", "'P'", mng::ComparePredicate::Ne));
    q.paramByName("ID_KONTA").SetAsInteger(konto.getElementID());
    struct Wiersz {
        mng::PodmiotID id;
        int rola;
    };
    std::vector<Wiersz> wiersze;
    {
        mng::QueryDB db(q, nullptr);
        db.open();
        for (; !db.isEof(); db.next())
            wiersze.push_back({mng::PodmiotID(db.fieldByName("ID_OSOBY").AsInteger(), db.fieldByName("ID_ADRESU").AsInteger()),
                               cfRola(db.fieldByName("RODZ_WL").AsString())});
        db.close();
    }
    Wlasciciele wynik;
    for (const Wiersz& w : wiersze) wynik.emplace_back(nms::load(w.id, false), w.rola);
    return wynik;
}

WymiarIntfCF::WymiarIntfCF() : query_(std::make_unique<mng::QueryDB>()), konto_(kSysCF) {}

WymiarIntfCF::WymiarIntfCF(std::unique_ptr<mng::QueryDB> query) : query_(std::move(query)), konto_(kSysCF) {}

WymiarIntfCF::~WymiarIntfCF() = default;

void WymiarIntfCF::open(const KontoID& konto) {
    if (!cfKontoIstnieje(konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania konta wymiarowego", "source\\_sys\\cf\\swm_cf_wymiar_intf",
                                "WymiarIntfCF::open", 59, konto);
    konto_ = konto;
}

Wlasciciele WymiarIntfCF::readWlasc(int selektor) { return cfReadWlasc(konto_, selektor); }

void WymiarIntfCF::display() { displayKonto(konto_); }

void WymiarIntfCF::update(const Ksiegowanie& k) {
    if (k.getTyp() != 'W' || !k.isBiezace() || !k.hasOpis()) return;
    mng::QueryDB& q = *query_;

    q.setSQL("SELECT WART FROM CF_KONFIG WHERE PAR = :PAR");
    q.paramByName("PAR").SetAsString("OB2CF_" + core::IntToStr(k.getIdZobow()) + "_" + std::string(1, k.getTyp()));
    q.open();
    const std::string wart = q.isEmpty() ? std::string() : q.fieldByName("WART").AsString();
    q.close();
    if (wart != "T") return;

    int raty = k.getIdRaty();
    if (raty == 0 && k.getKontrKsg() > 0) {
        q.setSQL("SELECT ID_RATY FROM OB_KSIEG WHERE ID_SYSTEMU = :ID_SYSTEMU AND ROK = :ROK AND ID_KSG = :ID_KSG");
        q.paramByName("ID_SYSTEMU").SetAsInteger(kSysCF.getID());
        q.paramByName("ROK").SetAsInteger(k.getRok());
        q.paramByName("ID_KSG").SetAsInteger(k.getKontrKsg());
        q.open();
        raty = q.isEmpty() || q.fieldByName("ID_RATY").IsNull() ? 0 : q.fieldByName("ID_RATY").AsInteger();
        q.close();
    }
    const bool filtr = raty > 0;
    const int skl = filtr ? raty / 1000 : 0;
    const int konto = k.getKontoID().getElementID();
    const std::string where = cfSkladnikiWhere(filtr);

    // An empty description has nothing to archive, so the archive of such a row is kept.
    const char* const archiwum[] = {
        "UPDATE CF_SKLADNIKI SET OPIS_ARCH = OPIS || ';' || OPIS_ARCH",
        "UPDATE CF_SKLADNIKI SET OPIS_ARCH = OPIS",
    };
    const char* const warunki[] = {
        " AND OPIS_ARCH IS NOT NULL AND COALESCE(OPIS, '') <> ''",
        " AND OPIS_ARCH IS NULL AND COALESCE(OPIS, '') <> ''",
    };

    const bool wTransakcji = q.inTransaction();
    try {
        if (wTransakcji)
            q.execSQL("SAVEPOINT SWM_CF_OPIS");
        else
            q.startTransaction();
        for (int i = 0; i < 2; ++i) {
            q.setSQL(std::string(archiwum[i]) + where + warunki[i]);
            cfBindSkladniki(q, konto, filtr, skl);
            q.execute();
        }
        q.setSQL("UPDATE CF_SKLADNIKI SET OPIS = :OPIS" + where);
        q.paramByName("OPIS").SetAsString(k.getOpis());
        cfBindSkladniki(q, konto, filtr, skl);
        q.execute();
        if (wTransakcji)
            q.execSQL("RELEASE SAVEPOINT SWM_CF_OPIS");
        else
            q.commit();
    } catch (...) {
        try {
            if (wTransakcji)
                q.execSQL("ROLLBACK TO SAVEPOINT SWM_CF_OPIS");
            else if (q.inTransaction())
                q.rollback();
        } catch (...) {
        }
        mng::Manager::getInstance().handleException(true);
    }
}

Wlasciciele WlascReaderIntfCF::read(const KontoID& konto, int selektor) {
    if (!cfKontoIstnieje(konto))
        throw VKEKontoNotExists("Błąd podczas próby wczytania właścicieli", "source\\_sys\\cf\\swm_cf_wlasc_reader_intf",
                                "WlascReaderIntfCF::read", 37, konto);
    return cfReadWlasc(konto, selektor);
}

DocDescp DocReaderIntfCF::read(const KontoID& konto, const DocId& doc) {
    DocDescp wynik;
    wynik.setDocId(doc);
    const int id = doc.value();
    mng::QueryDB q;
    if (id <= 100) {
        q.setSQL(
            "SELECT D.ID_DEC, D.SYGN, D.DATA, D.TYP FROM CF_DECYZJE D WHERE D.ID_KONTA = :ID_KONTA AND D.STATUS = 'P' "
            "AND D.TYP IN ('U', 'F', 'K') AND EXISTS (SELECT 1 FROM CF_DECYZJE_SZCZ S WHERE S.ID_DEC = D.ID_DEC "
            "AND S.ID_SKL = :ID_SKL) ORDER BY D.ID_DEC");
        q.paramByName("ID_KONTA").SetAsInteger(konto.getElementID());
        q.paramByName("ID_SKL").SetAsInteger(id);
    } else {
        q.setSQL("SELECT ID_DEC, SYGN, DATA, TYP FROM CF_DECYZJE WHERE ID_DEC = :ID_DEC");
        q.paramByName("ID_DEC").SetAsInteger(id);
    }
    bool jest = false;
    q.open();
    for (; !q.isEof(); q.next()) {
        jest = true;
        wynik.setDocId(DocId(q.fieldByName("ID_DEC").AsInteger()));
        wynik.setNumer(q.fieldByName("SYGN").AsString());
        wynik.setData(q.fieldByName("DATA").IsNull() ? core::TDateTime{} : q.fieldByName("DATA").AsDateTime());
        wynik.setRodzaj(cfRodzajDokumentu(q.fieldByName("TYP").AsString()));
    }
    q.close();
    if (jest) return wynik;
    if (id > 100)
        throw VKEDocNotExists(doc, "source\\_sys\\cf\\swm_cf_doc_reader_intf", "DocReaderIntfCF::read", 63);

    q.setSQL(
        "SELECT S.OPIS, S.OKR_OD, K.ID_ZOBOW FROM CF_SKLADNIKI S JOIN CF_KONTA K ON K.ID_KONTA = S.ID_KONTA "
        "WHERE S.ID_KONTA = :ID_KONTA AND S.ID_SKL = :ID_SKL");
    q.paramByName("ID_KONTA").SetAsInteger(konto.getElementID());
    q.paramByName("ID_SKL").SetAsInteger(id);
    q.open();
    if (!q.isEmpty()) {
        wynik.setNumer(q.fieldByName("OPIS").AsString());
        wynik.setData(q.fieldByName("OKR_OD").IsNull() ? core::TDateTime{} : q.fieldByName("OKR_OD").AsDateTime());
        wynik.setRodzaj(!q.fieldByName("ID_ZOBOW").IsNull() && q.fieldByName("ID_ZOBOW").AsInteger() == 33 ? "Mandat" : "");
    }
    q.close();
    return wynik;
}

KontaLoaderCF::KontaLoaderCF()
    : KontaLoaderSQL("SELECT P.*, K.UWAGI FROM CF_PLATNICY P JOIN CF_KONTA K ON K.ID_KONTA = P.ID_KONTA "
                     "WHERE P.ID_OSOBY = :ID_OSOBY AND P.ID_ADRESU = :ID_ADRESU",
                     true) {}

Konto KontaLoaderCF::konto(mng::QueryDB& q) const {
    return Konto(KontoID(kSysCF, q.fieldByName("ID_KONTA").AsInteger()), q.fieldByName("UWAGI").AsString(),
                 cfRolaText(q.fieldByName("RODZ_WL").AsString()));
}

}  // namespace swm
