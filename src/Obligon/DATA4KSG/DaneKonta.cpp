#include "Obligon/DATA4KSG/DaneKonta.h"

#include "core/Convert.h"
#include "core/DateTimeFormat.h"
#include "core/Exception.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "data/RowStore.h"
#include "konta/FkDict.h"
#include "konta/TKonto.h"
#include "konta/TKsiegowanie.h"
#include "manager/config/VKException.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "manager/db/TransactionMan.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace Data4Ksg {

namespace {

const char* const kAktywne = "(STATUS = 'N' OR STATUS = 'O')";

std::string warunekNal(const konta::TKsiegowanie& k) {
    return k.getBiezace() ? "TYP = 'P' AND BIEZACE = 'T'" : "(TYP = 'P' OR (TYP = 'S' AND KWOTA < 0)) AND BIEZACE = 'N'";
}

std::string warunekKontr(const konta::TKsiegowanie& k) {
    const bool biez = k.getBiezace();
    const std::string naBiez = "(TYP = 'P' OR TYP = 'W' OR KWOTA < 0) AND BIEZACE = 'T'";
    switch (k.getTyp()) {
        case 'C':
        case 'D':
        case 'K':
        case 'M': return biez ? "(TYP = 'P' OR KWOTA < 0)" : "(TYP = 'P' OR KWOTA < 0) AND BIEZACE = 'N'";
        case 'O': return biez ? naBiez : "(TYP = 'P' OR TYP = 'W' OR KWOTA < 0) AND BIEZACE = 'N'";
        case 'P': return biez ? naBiez : "(TYP = 'P' OR TYP = 'S') AND BIEZACE = 'N'";
        case 'W': return biez ? naBiez : "(TYP = 'P' OR TYP = 'W' OR TYP = 'S') AND BIEZACE = 'N'";
        case 'Z':
            return biez ? "(TYP = 'W' OR TYP = 'O') AND BIEZACE = 'T'"
                        : "(TYP = 'W' OR TYP = 'O' OR TYP = 'C' OR (TYP = 'S' AND KWOTA > 0)) AND BIEZACE = 'N'";
        case '+': return biez ? "TYP IS NOT NULL" : "BIEZACE = 'N'";
        default: return biez ? "TYP IS NULL" : "BIEZACE = 'N'";
    }
}

// BILANS of the row a list shows: what the group still holds of it; a posting the group
// does not hold is open in full while it waits (status 'O'), when the kind says so.
core::Currency bilansWiersza(konta::TGrupyKsg& g, data::DataSet& w, bool pelnaKwotaOczekujacych) {
    const konta::TKsiegowanie kopia = g.getKsg(w.FieldByName("ID_KSG").AsInteger());
    if (kopia.getIdKsg() != -1) return kopia.GetKwota();
    if (pelnaKwotaOczekujacych && w.FieldByName("STATUS").AsString() == "O") return w.FieldByName("KWOTA").AsCurrency();
    return {};
}

}  // namespace

// --- query kinds --------------------------------------------------------------------

DKZapytanie::DKZapytanie() : stream_(std::make_unique<mng::StreamDB>()) {}
DKZapytanie::~DKZapytanie() = default;
data::DataSet& DKZapytanie::dataSet() { return stream_->dataSet(); }
data::ClientDataSet& DKZapytanie::klient() { return stream_->dataSet(); }
void DKZapytanie::close() { stream_->close(); }
data::Field& DKZapytanie::fieldByName(const std::string& name) { return stream_->fieldByName(name); }

void DKZapytanie::otworz(const std::string& sql, const konta::TKsiegowanie& k, int wybor, bool zRokiem,
                         const std::string& dalej) {
    std::string warunek;
    if (wybor == 0) warunek = " WHERE K.ID_ZOBOW = :A AND K.ID_KONTA_K = :B";
    if (wybor == 1) warunek = " WHERE K.ID_SYSTEMU = :A AND K.ID_KONTA_W = :B";
    if (zRokiem) warunek += warunek.empty() ? " WHERE K.ROK = :ROK" : " AND K.ROK = :ROK";
    stream_->close();
    stream_->setSQL(sql + warunek + dalej, true);
    if (wybor == 0 || wybor == 1) {
        const konta::TIdK& id = wybor == 0 ? static_cast<const konta::TIdK&>(k.getIdKK())
                                           : static_cast<const konta::TIdK&>(k.getIdKW());
        stream_->paramByName("A").SetValue(core::Variant(id.getId1()));
        stream_->paramByName("B").SetValue(core::Variant(id.getId2()));
    }
    if (zRokiem) stream_->paramByName("ROK").SetValue(core::Variant(k.GetRok()));
    stream_->open(-1);
}

namespace {

struct KontoRoku {
    int wybor = -1, id1 = 0, id2 = 0, rok = 0;
    bool operator==(const KontoRoku&) const = default;
};

KontoRoku kontoRoku(const konta::TKsiegowanie& k, int wybor) {
    const konta::TIdK& id =
        wybor == 0 ? static_cast<const konta::TIdK&>(k.getIdKK()) : static_cast<const konta::TIdK&>(k.getIdKW());
    return {wybor, id.getId1(), id.getId2(), k.GetRok()};
}

const char* warunekKonta(int wybor) {
    return wybor == 0 ? "K.ID_ZOBOW = :A AND K.ID_KONTA_K = :B" : "K.ID_SYSTEMU = :A AND K.ID_KONTA_W = :B";
}

void ustawKonto(mng::QueryDB& q, const KontoRoku& konto) {
    q.paramByName("A").SetValue(core::Variant(konto.id1));
    q.paramByName("B").SetValue(core::Variant(konto.id2));
    q.paramByName("ROK").SetValue(core::Variant(konto.rok));
}

// What changes whenever a posting of the account and year is written, added or removed, as
// another connection commits it: the number of rows, and sums of the versions of the rows
// (the number of the transaction that wrote each), one of them weighted by the posting id
// and kept small enough to stay exact where the dialect sums in floating point; with the
// database and the connection, so that nothing read from another one is taken.
std::vector<core::Variant> stanKonta(const KontoRoku& konto) {
    const char* warunek = warunekKonta(konto.wybor);
    mng::QueryDB q;
    q.setSQL(std::string("SELECT S.*, RDB$GET_CONTEXT('SYSTEM', 'DB_NAME') AS BAZA, CURRENT_CONNECTION AS POL FROM "
                         "(SELECT COUNT(*) AS N, SUM(RDB$RECORD_VERSION) AS W, MAX(RDB$RECORD_VERSION) AS M, "
                         "SUM(MOD(RDB$RECORD_VERSION, 65521) * (MOD(K.ID_KSG, 65521) + 1)) AS WK FROM OB_KSIEG K WHERE ") +
             warunek + " AND K.ROK = :ROK) S");
    ustawKonto(q, konto);
    std::vector<core::Variant> stan;
    mng::TransactionMan<mng::QueryDB> t(q, 'D');
    q.open();
    for (const char* pole : {"N", "W", "M", "WK", "BAZA", "POL"}) stan.push_back(q.fieldByName(pole).Value());
    q.close();
    t.commit();
    return stan;
}

bool takiSam(const std::vector<core::Variant>& a, const std::vector<core::Variant>& b) {
    if (a.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].isNull() != b[i].isNull() || (!a[i].isNull() && !a[i].sameAs(b[i]))) return false;
    return true;
}

// A posting by its key and the version of the row: the same version of the same key is the
// same row, whatever else was written.
struct Klucz {
    int system = 0, rok = 0, id = 0;
    bool operator==(const Klucz&) const = default;
};

struct KluczHash {
    std::size_t operator()(const Klucz& k) const {
        return std::hash<std::int64_t>()((std::int64_t(k.system) * 10007 + k.rok) * 2147483659LL + k.id);
    }
};

struct Wersja {
    Klucz klucz;
    std::int64_t wersja = 0;
};

// The account's postings of the year as the engine gives them (in the order of the rows'
// read, whose condition they share), with their versions.
std::vector<Wersja> wersjeKonta(const KontoRoku& konto) {
    mng::QueryDB q;
    q.setSQL(std::string("SELECT K.ID_SYSTEMU, K.ROK, K.ID_KSG, K.RDB$RECORD_VERSION AS WERSJA FROM OB_KSIEG K WHERE ") +
             warunekKonta(konto.wybor) + " AND K.ROK = :ROK");
    ustawKonto(q, konto);
    std::vector<Wersja> w;
    mng::TransactionMan<mng::QueryDB> t(q, 'D');
    q.open();
    data::DataSet& ds = q.dataSet();
    data::Field& sys = ds.FieldByName("ID_SYSTEMU");
    data::Field& rok = ds.FieldByName("ROK");
    data::Field& id = ds.FieldByName("ID_KSG");
    data::Field& wersja = ds.FieldByName("WERSJA");
    w.reserve(std::size_t(ds.RecordCount()));
    for (ds.First(); !ds.Eof(); ds.Next())
        w.push_back({{sys.AsInteger(), rok.AsInteger(), id.AsInteger()}, wersja.AsLargeInt()});
    q.close();
    t.commit();
    return w;
}

// The keys of the rows of a store, in their order.
std::vector<Klucz> kluczeWierszy(const data::RowStore& r) {
    const int sys = r.columnIndex("ID_SYSTEMU"), rok = r.columnIndex("ROK"), id = r.columnIndex("ID_KSG");
    std::vector<Klucz> k;
    if (sys < 0 || rok < 0 || id < 0) return k;
    k.reserve(r.liveCount());
    for (data::RowId w : r.order()) {
        if (!r.isLive(w)) continue;
        const std::uint8_t* d = r.data(w);
        k.push_back({int(r.getInt(d, sys)), int(r.getInt(d, rok)), int(r.getInt(d, id))});
    }
    return k;
}

bool bezPowtorzen(const std::vector<Wersja>& w) {
    std::unordered_set<Klucz, KluczHash> byly;
    byly.reserve(w.size());
    for (const Wersja& x : w)
        if (!byly.insert(x.klucz).second) return false;
    return true;
}

}  // namespace

struct DKAllKsg::Odczyt {
    KontoRoku konto;
    std::vector<core::Variant> stan;
    std::shared_ptr<data::RowStore> wiersze;  // as read: BILANS 0.00
    // The version of each row, in the rows' order; empty when not known.
    std::vector<Wersja> wersje;
};

DKAllKsg::DKAllKsg(bool pamietaj) : pamietaj_(pamietaj) {}
DKAllKsg::~DKAllKsg() = default;

namespace {

// The rows of the last read brought up to date with the rows whose versions changed, the
// rows added and those gone; null when that is not worth it or not certain (a key twice,
// a row changed again while it was read): the account is then read whole.
struct Uzupelnienie {
    std::shared_ptr<data::RowStore> wiersze;
    std::vector<Wersja> wersje;
};

std::optional<Uzupelnienie> uzupelnij(const KontoRoku& konto, const data::RowStore& byly,
                                      const std::vector<Wersja>& bylyWersje, const std::string& sql) {
    const std::vector<Wersja> teraz = wersjeKonta(konto);
    if (!bezPowtorzen(teraz)) return std::nullopt;
    std::unordered_map<Klucz, std::size_t, KluczHash> gdzie;  // key -> index in the last read
    gdzie.reserve(bylyWersje.size());
    for (std::size_t i = 0; i < bylyWersje.size(); ++i) gdzie.emplace(bylyWersje[i].klucz, i);
    // Rows to read by their keys, per system and year.
    std::map<std::pair<int, int>, std::vector<int>> doOdczytu;
    std::size_t ile = 0;
    for (const Wersja& w : teraz) {
        auto it = gdzie.find(w.klucz);
        if (it == gdzie.end() || bylyWersje[it->second].wersja != w.wersja) {
            doOdczytu[{w.klucz.system, w.klucz.rok}].push_back(w.klucz.id);
            ++ile;
        }
    }
    if (ile > std::max<std::size_t>(64, teraz.size() / 8)) return std::nullopt;
    std::vector<data::RowId> wiersze;  // of the last read, in its order
    wiersze.reserve(byly.liveCount());
    for (data::RowId r : byly.order())
        if (byly.isLive(r)) wiersze.push_back(r);
    if (wiersze.size() != bylyWersje.size()) return std::nullopt;

    struct Nowy {
        std::vector<core::Variant> wartosci;
        std::int64_t wersja = 0;
    };
    std::unordered_map<Klucz, Nowy, KluczHash> nowe;
    const std::size_t kolumn = byly.columnCount();
    for (const auto& [systemRok, ids] : doOdczytu) {
        for (std::size_t od = 0; od < ids.size(); od += 200) {
            std::string lista;
            for (std::size_t i = od; i < std::min(ids.size(), od + 200); ++i)
                lista += (lista.empty() ? "" : ", ") + core::IntToStr(ids[i]);
            mng::QueryDB q;
            // Found by the posting's key (the account's columns kept off the index choice,
            // which would walk all the account's rows).
            q.setSQL(sql + ", K.RDB$RECORD_VERSION AS WERSJA_ODCZYTU FROM OB_KSIEG K WHERE " +
                     (konto.wybor == 0 ? "K.ID_ZOBOW + 0 = :A AND K.ID_KONTA_K + 0 = :B"
                                       : "K.ID_SYSTEMU + 0 = :A AND K.ID_KONTA_W + 0 = :B") +
                     " AND K.ROK + 0 = :ROK AND K.ID_SYSTEMU = " + core::IntToStr(systemRok.first) +
                     " AND K.ROK = " + core::IntToStr(systemRok.second) + " AND K.ID_KSG IN (" + lista + ")");
            ustawKonto(q, konto);
            mng::TransactionMan<mng::QueryDB> t(q, 'D');
            q.open();
            data::DataSet& ds = q.dataSet();
            std::vector<data::Field*> pola;
            for (std::size_t c = 0; c < kolumn; ++c) pola.push_back(&ds.FieldByName(byly.defs()[c].name));
            data::Field& sys = ds.FieldByName("ID_SYSTEMU");
            data::Field& rok = ds.FieldByName("ROK");
            data::Field& id = ds.FieldByName("ID_KSG");
            data::Field& wersja = ds.FieldByName("WERSJA_ODCZYTU");
            for (ds.First(); !ds.Eof(); ds.Next()) {
                Nowy n;
                n.wartosci.reserve(kolumn);
                for (data::Field* f : pola) n.wartosci.push_back(f->Value());
                n.wersja = wersja.AsLargeInt();
                if (!nowe.emplace(Klucz{sys.AsInteger(), rok.AsInteger(), id.AsInteger()}, std::move(n)).second)
                    return std::nullopt;
            }
            q.close();
            t.commit();
        }
    }
    Uzupelnienie u{std::make_shared<data::RowStore>(byly.defs(), byly.name()), {}};
    u.wersje.reserve(teraz.size());
    std::size_t uzyte = 0;
    for (const Wersja& w : teraz) {
        if (auto n = nowe.find(w.klucz); n != nowe.end()) {
            u.wiersze->addFetched(n->second.wartosci);
            u.wersje.push_back({w.klucz, n->second.wersja});
            ++uzyte;
            continue;
        }
        auto it = gdzie.find(w.klucz);
        if (it == gdzie.end() || bylyWersje[it->second].wersja != w.wersja)
            return std::nullopt;  // gone or changed again in between
        u.wiersze->addFetchedCopy(byly, wiersze[it->second]);
        u.wersje.push_back(w);
    }
    if (uzyte != nowe.size()) return std::nullopt;
    return u;
}

}  // namespace

void DKAllKsg::open(const konta::TKsiegowanie& k, const int wybor) {
    const char* const sql = "SELECT K.*, CAST(0 AS NUMERIC(15,2)) AS BILANS FROM OB_KSIEG K";
    if (wybor != 0 && wybor != 1) {
        ostatni_.reset();
        ++wersja_;
        otworz(sql, k, wybor, true);
        return;
    }
    if (!pamietaj_) {
        ++wersja_;
        otworz(sql, k, wybor, true);
        return;
    }
    const KontoRoku konto = kontoRoku(k, wybor);
    if (jedenOdczyt_ > 0 && sprawdzony_ && ostatni_ && ostatni_->konto == konto) {
        stream_->openRows(ostatni_->wiersze->copyRows());
        return;
    }
    sprawdzony_ = false;
    // Read before the rows: a posting committed in between makes the next open read again.
    std::vector<core::Variant> stan;
    try {
        stan = stanKonta(konto);
    } catch (const core::Exception&) {
        stan.clear();  // nothing to compare with: the rows are read
    }
    if (ostatni_ && ostatni_->konto == konto && takiSam(ostatni_->stan, stan)) {
        // Rows of their own, as read: what the holders of the last ones wrote stays with them.
        stream_->openRows(ostatni_->wiersze->copyRows());
        sprawdzony_ = jedenOdczyt_ > 0;
        return;
    }
    // Something was written: where the last read's versions are known, of the same database
    // and connection, only the rows written since are read.
    if (ostatni_ && ostatni_->konto == konto && !ostatni_->wersje.empty() && stan.size() == ostatni_->stan.size() &&
        takiSam(std::vector<core::Variant>(stan.end() - 2, stan.end()),
                std::vector<core::Variant>(ostatni_->stan.end() - 2, ostatni_->stan.end()))) {
        std::optional<Uzupelnienie> u;
        try {
            u = uzupelnij(konto, *ostatni_->wiersze, ostatni_->wersje,
                          "SELECT K.*, CAST(0 AS NUMERIC(15,2)) AS BILANS");
        } catch (const core::Exception&) {
            u.reset();  // read whole below
        }
        if (u) {
            ++wersja_;
            ostatni_ = std::make_unique<Odczyt>(Odczyt{konto, std::move(stan), u->wiersze, std::move(u->wersje)});
            stream_->openRows(ostatni_->wiersze->copyRows());
            sprawdzony_ = jedenOdczyt_ > 0;
            return;
        }
    }
    ostatni_.reset();
    ++wersja_;
    // The versions before the rows: a row written in between is read again next time.
    std::vector<Wersja> wersje;
    if (!stan.empty()) {
        try {
            wersje = wersjeKonta(konto);
        } catch (const core::Exception&) {
            wersje.clear();
        }
    }
    otworz(sql, k, wybor, true);
    if (stan.empty()) return;
    std::shared_ptr<data::RowStore> wiersze = klient().store()->copyRows();
    // Known only when they are the rows read, one to one, in their order.
    const std::vector<Klucz> klucze = kluczeWierszy(*wiersze);
    bool zgodne = klucze.size() == wersje.size() && bezPowtorzen(wersje);
    for (std::size_t i = 0; zgodne && i < klucze.size(); ++i) zgodne = klucze[i] == wersje[i].klucz;
    if (!zgodne) wersje.clear();
    ostatni_ = std::make_unique<Odczyt>(Odczyt{konto, std::move(stan), std::move(wiersze), std::move(wersje)});
    sprawdzony_ = jedenOdczyt_ > 0;
}

DKAllKsg::JedenOdczyt::JedenOdczyt() : k_(static_cast<DKAllKsg&>(*DKFactory::instance().get("AllKsg"))) {
    if (k_.jedenOdczyt_++ == 0) k_.sprawdzony_ = false;
}

DKAllKsg::JedenOdczyt::~JedenOdczyt() {
    if (--k_.jedenOdczyt_ == 0) k_.sprawdzony_ = false;
}

void DKActKsg::open(const konta::TKsiegowanie& k, const int wybor) {
    otworz("SELECT K.* FROM OB_KSIEG K", k, wybor, true, " AND (K.STATUS = 'N' OR K.STATUS = 'O')");
}

void DKKK2KW::open(const konta::TKsiegowanie& k, const int wybor) {
    if (wybor != 0 && wybor != 1) throw core::Exception("Zły _Wybor w  DKKK2KW::open");
    otworz("SELECT K.ID_SYSTEMU, K.ID_KONTA_W, "
           "CAST(K.ID_SYSTEMU AS VARCHAR(6)) || '-' || CAST(K.ID_KONTA_W AS VARCHAR(8)) AS KONTO_W, "
           "K.ID_ZOBOW, K.ID_KONTA_K, "
           "CAST(K.ID_ZOBOW AS VARCHAR(2)) || '-' || CAST(K.ID_KONTA_K AS VARCHAR(6)) AS KONTO_K, "
           "R.NAZWA AS NAZWA_SYSTEMU, Z.NAZWA AS NAZWA_ZOBOW, W.UWAGI AS OPIS_KW, KK.OPIS AS OPIS_KK "
           "FROM OB_KONTA_W K INNER JOIN VK_ZOBOW Z ON (Z.ID_ZOBOW = K.ID_ZOBOW) "
           "INNER JOIN VK_REJESTR R ON (R.ID_SYSTEMU = K.ID_SYSTEMU) "
           "INNER JOIN VK_KONTA_W W ON (W.ID_SYSTEMU = K.ID_SYSTEMU AND W.ID_KONTA_W = K.ID_KONTA_W) "
           "INNER JOIN OB_KONTA_K KK ON (KK.ID_ZOBOW = K.ID_ZOBOW AND KK.ID_KONTA_K = K.ID_KONTA_K)",
           k, wybor, false);
}

std::shared_ptr<konta::TKonto> DKAllKsg::zbilansowane(const core::TDateTime& data) {
    if (bilans_ && bilansWersja_ == wersja_ && bilansData_ == data) return bilans_;
    bilans_.reset();
    auto konto = std::make_shared<konta::TKonto>();
    konto->WczytajKonto(&dataSet(), "_");
    konto->Bilansuj(true, true);
    konto->UstawDate(data);
    bilans_ = std::move(konto);
    bilansWersja_ = wersja_;
    bilansData_ = data;
    return bilans_;
}

// --- list kinds ---------------------------------------------------------------------

DKLista::DKLista(const char* klasa)
    : klasa_(klasa), widok_(std::make_unique<data::ClientDataSet>()), ksg_(std::make_unique<konta::TKsiegowanie>()),
      konto_(std::make_unique<konta::TKonto>()) {
    widok_->SetName("m_KontrKsgClient");
}

DKLista::~DKLista() = default;

template <class F>
void DKLista::chron(const char* operacja, const std::string& sygnatura, int line, F&& body) {
    try {
        body();
    } catch (const core::Exception& e) {
        const std::string tekst = e.message() + "\r" + sygnatura;
        throw mng::VKEDefault(tekst, tekst, "Obligon\\DATA4KSG\\" + klasa_, klasa_ + "::" + operacja, line);
    }
}

data::DataSet& DKLista::dataSet() { return *widok_; }
data::Field& DKLista::fieldByName(const std::string& name) { return widok_->FieldByName(name); }

DKAllKsg& DKLista::wszystkie() { return static_cast<DKAllKsg&>(*DKFactory::instance().get("AllKsg")); }

// What is still open of each due after payments, write-offs and remissions.
konta::TGrupyKsg& DKLista::grupa() { return konto_->m_Zaleglosc; }

void DKLista::bilansuj(const int wybor) {
    chron("bilansuj", "void " + klasa_ + "::bilansuj(const int _Wyb)", __LINE__, [&] {
        DKAllKsg& all = wszystkie();
        all.open(*ksg_, wybor);
        // The kinds that balance the same rows alike share the balanced account.
        konto_ = all.zbilansowane(ksg_->GetDataWyk());
    });
}

std::string DKLista::getWhereCond() {
    std::string w;
    chron("getWhereCond", "String " + klasa_ + "::getWhereCond(void)", __LINE__,
          [&] { w = warunekRodzaju() + " AND ROK = " + std::to_string(ksg_->GetRok()); });
    return w;
}

void DKLista::open(const konta::TKsiegowanie& k, const int wybor) {
    chron("open", "void " + klasa_ + "::open(const TKsiegowanie & _Ksg, const int _Wybor)", __LINE__, [&] {
        *ksg_ = k;
        bilansuj(wybor);
        pokazWidok();
        wpiszBilanse();
    });
}

void DKLista::pokazWidok() {
    const std::string warunek = getWhereCond();
    widok_->SetFiltered(false);
    widok_->CloneCursor(wszystkie().klient(), false, true);
    widok_->SetFilter(warunek);
    widok_->SetFiltered(true);
}

void DKLista::wpiszBilanse() {
    konta::TGrupyKsg& g = grupa();
    // Written into the rows the view shares with "AllKsg"; no view filters by it.
    data::RowStore& wiersze = *widok_->store();
    const int kolumna = wiersze.columnIndex("BILANS");
    std::vector<std::pair<data::RowId, core::Currency>> bilanse;
    for (widok_->First(); !widok_->Eof(); widok_->Next())
        bilanse.emplace_back(widok_->currentRow(), bilansWiersza(g, *widok_, pelnaKwotaOczekujacych()));
    for (const auto& [wiersz, bilans] : bilanse) wiersze.setFixedInPlace(wiersz, kolumna, core::Variant(bilans));
    widok_->First();
}

void DKLista::close() {
    chron("close", "void " + klasa_ + "::close(void)", __LINE__, [&] {
        widok_->Close();
        zamknijInne();
    });
}

std::string DKLNal::warunekRodzaju() const { return warunekNal(*ksg_) + " AND " + kAktywne; }

std::string DKLAllNal::warunekRodzaju() const {
    return std::string("(TYP = 'P' OR (TYP = 'S' AND KWOTA < 0)) AND ") + kAktywne;
}

std::string DKLAllWinien::warunekRodzaju() const {
    return std::string("(TYP = 'P' OR (TYP = 'S' AND KWOTA < 0)) AND ") + kAktywne;
}

// The list of all debits: the dues before payments.
konta::TGrupyKsg& DKLAllNal::grupa() { return konto_->m_Naleznosci; }

konta::TGrupyKsg& DKLAllWinien::grupa() { return konto_->m_Wplaty; }

std::string DKKontrKsg::warunekRodzaju() const { return warunekKontr(*ksg_) + " AND " + kAktywne; }

DKLZal::DKLZal()
    : DKLista("DKLZal"), doDaty_(std::make_unique<data::ClientDataSet>()),
      kontoNaDzien_(std::make_unique<konta::TKonto>()) {}

DKLZal::~DKLZal() = default;

std::string DKLZal::warunekRodzaju() const {
    return warunekNal(*ksg_) + " AND STATUS = 'N' AND DATA_KSG <= '" + core::DateToStr(ksg_->GetDataKsg()) + "'";
}

konta::TGrupyKsg& DKLZal::grupa() { return kontoNaDzien_->m_Zaleglosc; }

void DKLZal::bilansuj(const int wybor) {
    otworzDoDaty(wybor);
    policz();
}

void DKLZal::otworzDoDaty(const int wybor) {
    chron("bilansuj", "void DKLZal::bilansuj(const int _Wyb)", __LINE__, [&] {
        DKAllKsg& all = wszystkie();
        all.open(*ksg_, wybor);
        doDaty_->SetFiltered(false);
        doDaty_->CloneCursor(all.klient(), false, true);
        doDaty_->SetFilter("STATUS = 'N' AND DATA_KSG <= '" + core::DateToStr(ksg_->GetDataKsg()) + "'");
        doDaty_->SetFiltered(true);
        doDaty_->First();
        otwarty_ = {all.wersja(), wybor, ksg_->GetDataKsg(), ksg_->GetDataWyk()};
    });
}

void DKLZal::open(const konta::TKsiegowanie& k, const int wybor) {
    chron("open", "void DKLZal::open(const TKsiegowanie & _Ksg, const int _Wybor)", __LINE__, [&] {
        czeka_ = false;
        *ksg_ = k;
        otworzDoDaty(wybor);
        pokazWidok();
        czeka_ = true;
    });
}

void DKLZal::dokoncz() {
    if (!czeka_) return;
    czeka_ = false;
    chron("open", "void DKLZal::open(const TKsiegowanie & _Ksg, const int _Wybor)", __LINE__, [&] {
        policz();
        wpiszBilanse();
    });
}

data::DataSet& DKLZal::dataSet() {
    dokoncz();
    return *widok_;
}

data::Field& DKLZal::fieldByName(const std::string& name) {
    dokoncz();
    return widok_->FieldByName(name);
}

void DKLZal::policz() {
    chron("bilansuj", "void DKLZal::bilansuj(const int _Wyb)", __LINE__, [&] {
        // The same rows up to the same dates give the same accounts.
        const Zrodlo zrodlo = otwarty_;
        if (zrodlo == zrodlo_) return;
        zrodlo_ = {};
        if (!konto_ || konto_.use_count() > 1) konto_ = std::make_shared<konta::TKonto>();
        konto_->Wyczysc();
        konto_->WczytajKonto(doDaty_.get(), "_");
        doDaty_->First();
        kontoNaDzien_->Wyczysc();
        kontoNaDzien_->WczytajNaDzien(doDaty_.get(), *konto_, ksg_->GetDataWyk());
        konto_->Bilansuj(true, true);
        kontoNaDzien_->Bilansuj(true, true);
        konto_->UstawDate(ksg_->GetDataWyk());
        kontoNaDzien_->UstawDate(ksg_->GetDataWyk());
        zrodlo_ = zrodlo;
    });
}

void DKLZal::zamknijInne() {
    czeka_ = false;
    doDaty_->Close();
}

std::map<int, core::Currency> otwarteNaleznosci(const konta::TKsiegowanie& k, const std::set<int>& ids) {
    // A statement of its own, not the shared "AllKsg" kind the window's lists are views of.
    DKAllKsg wszystkie(false);
    wszystkie.open(k, 1);
    data::DataSet& ds = wszystkie.dataSet();
    konta::TKonto konto;
    konto.WczytajKonto(&ds, "_");
    konto.Bilansuj(true, true);
    konto.UstawDate(k.GetDataWyk());
    std::map<int, core::Currency> otwarte;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ids.count(ds.FieldByName("ID_KSG").AsInteger()))
            otwarte[ds.FieldByName("ID_KSG").AsInteger()] = bilansWiersza(konto.m_Zaleglosc, ds, true);
    wszystkie.close();
    return otwarte;
}

// --- registry -----------------------------------------------------------------------

namespace {
using J = fkdict::detail::Jedynak<DKFactory>;
}

DKFactory::DKFactory() {
    rodzaje_["K2W"] = std::make_unique<DKKK2KW>();
    rodzaje_["KontrKsg"] = std::make_unique<DKKontrKsg>();
    rodzaje_["AllKsg"] = std::make_unique<DKAllKsg>();
    rodzaje_["ActKsg"] = std::make_unique<DKActKsg>();
    rodzaje_["ListaNal"] = std::make_unique<DKLNal>();
    rodzaje_["ListaAllNal"] = std::make_unique<DKLAllNal>();
    rodzaje_["ListaAllWinien"] = std::make_unique<DKLAllWinien>();
    rodzaje_["ListaZal"] = std::make_unique<DKLZal>();
}

DKFactory::~DKFactory() {
    // The views are clones of the "AllKsg" rows: they go first.
    for (const char* n : {"KontrKsg", "ListaNal", "ListaAllNal", "ListaAllWinien", "ListaZal"}) rodzaje_.erase(n);
}

DKFactory& DKFactory::instance() {
    return J::instance([] { return std::unique_ptr<DKFactory>(new DKFactory()); });
}

void DKFactory::zwolnij() { J::zwolnij(); }

IDaneKonta* DKFactory::get(const std::string& name) const {
    auto it = rodzaje_.find(name);
    return it == rodzaje_.end() ? nullptr : it->second.get();
}

}  // namespace Data4Ksg
