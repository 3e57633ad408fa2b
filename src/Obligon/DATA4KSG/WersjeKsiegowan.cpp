#include "Obligon/DATA4KSG/WersjeKsiegowan.h"

#include "core/Convert.h"
#include "core/Exception.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/RowStore.h"
#include "manager/db/QueryDB.h"
#include "manager/db/TransactionMan.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Data4Ksg {

namespace {

// The scope's condition, as the whole read has it; bezIndeksu keeps its account's columns
// off the engine's choice of index (" + 0"), for reads that find their rows by other keys.
std::string warunekZakresu(const ZakresKsiegowan& z, bool bezIndeksu = false) {
    const char* p = bezIndeksu ? " + 0" : "";
    const std::string konto = z.wybor == 0 ? std::string("K.ID_ZOBOW") + p + " = :A AND K.ID_KONTA_K" + p + " = :B"
                                           : std::string("K.ID_SYSTEMU") + p + " = :A AND K.ID_KONTA_W" + p + " = :B";
    return konto + " AND K.ROK" + p + " = :ROK" + (z.warunek.empty() ? "" : " AND " + z.warunek);
}

void ustawKonto(mng::QueryDB& q, const ZakresKsiegowan& z) {
    q.paramByName("A").SetValue(core::Variant(z.id1));
    q.paramByName("B").SetValue(core::Variant(z.id2));
    q.paramByName("ROK").SetValue(core::Variant(z.rok));
}

// What changes whenever a posting of the scope is written, added or removed, as another
// connection commits it: the number of rows, and sums of the versions of the rows (the
// number of the transaction that wrote each), one of them weighted by the posting id and
// kept small enough to stay exact where the dialect sums in floating point; with the
// database and the connection, so that nothing read from another one is taken.
std::vector<core::Variant> stanZakresu(const ZakresKsiegowan& z, const OdczytKsiegowan::Zapytanie& nowe) {
    std::unique_ptr<mng::QueryDB> z1 = nowe();
    mng::QueryDB& q = *z1;
    q.setSQL("SELECT S.*, CURRENT_TRANSACTION AS TR, RDB$GET_CONTEXT('SYSTEM', 'DB_NAME') AS BAZA, "
             "CURRENT_CONNECTION AS POL FROM "
             "(SELECT COUNT(*) AS N, SUM(RDB$RECORD_VERSION) AS W, MAX(RDB$RECORD_VERSION) AS M, "
             "SUM(MOD(RDB$RECORD_VERSION, 65521) * (MOD(K.ID_KSG, 65521) + 1)) AS WK FROM OB_KSIEG K WHERE " +
             warunekZakresu(z) + ") S");
    ustawKonto(q, z);
    std::vector<core::Variant> stan;
    mng::TransactionMan<mng::QueryDB> t(q, 'D');
    q.open();
    // The numbers as whole numbers, as a state made from the versions has them.
    for (const char* pole : {"N", "W", "M", "WK", "TR"}) {
        const core::Variant v = q.fieldByName(pole).Value();
        stan.push_back(v.isNull() ? v : core::Variant(v.toInt64()));
    }
    for (const char* pole : {"BAZA", "POL"}) stan.push_back(q.fieldByName(pole).Value());
    q.close();
    t.commit();
    return stan;
}

bool rowne(const core::Variant& a, const core::Variant& b) {
    return a.isNull() == b.isNull() && (a.isNull() || a.sameAs(b));
}

// The same rows as when the last state was taken: the same state, and none of its rows
// written by the reading transaction itself (a row it writes again keeps its version).
bool bezZmian(const std::vector<core::Variant>& bylo, const std::vector<core::Variant>& jest) {
    if (bylo.size() != 7 || jest.size() != 7) return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6})
        if (!rowne(bylo[i], jest[i])) return false;
    const core::Variant& m = jest[2];
    const core::Variant& tr = jest[4];
    return !m.isNull() && !tr.isNull() && m.toInt64() < tr.toInt64();
}

// Of the same database and connection (the last two of a state).
bool tenSamSerwer(const std::vector<core::Variant>& a, const std::vector<core::Variant>& b) {
    return a.size() >= 2 && a.size() == b.size() && rowne(a[a.size() - 2], b[b.size() - 2]) && rowne(a.back(), b.back());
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

// The scope's postings as the engine gives them (in the order of the whole read, whose
// condition they share), with their versions.
struct Wersje {
    std::vector<Wersja> w;
    std::int64_t transakcja = 0;  // the reading one
    core::Variant baza, polaczenie;
};

// The state of the scope (as stanZakresu gives it) when its rows have the versions w, as read
// in the transaction and connection of v.
std::vector<core::Variant> stanWersji(const std::vector<Wersja>& w, const Wersje& v) {
    std::int64_t suma = 0, maks = 0, wazona = 0;
    for (const Wersja& x : w) {
        suma += x.wersja;
        maks = std::max(maks, x.wersja);
        wazona += (x.wersja % 65521) * (std::int64_t(x.klucz.id) % 65521 + 1);
    }
    const bool puste = w.empty();
    return {core::Variant(std::int64_t(w.size())), puste ? core::Variant() : core::Variant(suma),
            puste ? core::Variant() : core::Variant(maks), puste ? core::Variant() : core::Variant(wazona),
            core::Variant(v.transakcja), v.baza, v.polaczenie};
}

Wersje wersjeZakresu(const ZakresKsiegowan& z, const OdczytKsiegowan::Zapytanie& nowe) {
    std::unique_ptr<mng::QueryDB> z1 = nowe();
    mng::QueryDB& q = *z1;
    // The year is the scope's, and so is the system of an assessment account's postings.
    const bool system = z.wybor != 1;
    q.setSQL(std::string("SELECT ") + (system ? "K.ID_SYSTEMU, " : "") +
             "K.ID_KSG, K.RDB$RECORD_VERSION AS WERSJA FROM OB_KSIEG K WHERE " + warunekZakresu(z));
    ustawKonto(q, z);
    Wersje wynik;
    std::vector<Wersja>& w = wynik.w;
    mng::TransactionMan<mng::QueryDB> t(q, 'D');
    q.open();
    {
        // Read from the rows fetched, not through the cursor.
        data::DataSet& ds = q.dataSet();
        ds.Last();
        const data::RowStore& r = *ds.store();
        const int sys = system ? r.columnIndex("ID_SYSTEMU") : -1;
        const int id = r.columnIndex("ID_KSG");
        const int wersja = r.columnIndex("WERSJA");
        if (id < 0 || wersja < 0 || (system && sys < 0)) throw core::Exception("Brak kolumn wersji księgowań");
        w.reserve(r.liveCount());
        for (data::RowId x : r.order()) {
            if (!r.isLive(x)) continue;
            const std::uint8_t* d = r.data(x);
            if (r.isNull(d, id) || r.isNull(d, wersja) || (system && r.isNull(d, sys)))
                throw core::Exception("Brak klucza lub wersji księgowania");
            w.push_back({{system ? int(r.getInt(d, sys)) : z.id1, z.rok, int(r.getInt(d, id))}, r.getInt(d, wersja)});
        }
    }
    q.close();
    q.setSQL("SELECT CURRENT_TRANSACTION AS TR, RDB$GET_CONTEXT('SYSTEM', 'DB_NAME') AS BAZA, CURRENT_CONNECTION "
             "AS POL FROM RDB$DATABASE");
    q.open();
    wynik.transakcja = q.fieldByName("TR").AsLargeInt();
    wynik.baza = q.fieldByName("BAZA").Value();
    wynik.polaczenie = q.fieldByName("POL").Value();
    q.close();
    t.commit();
    return wynik;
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

// Where each of the rows now stands in the last read (its index, -1 when it was not there);
// false when a key comes twice. The last read's keys are distinct. The rows mostly keep
// their order between reads, so the last read's next row (or the one after it, past a row
// gone) is tried first; the keys left are looked for in one walk over the last read.
bool wOstatnim(const std::vector<Wersja>& teraz, const std::vector<Wersja>& byly, std::vector<std::ptrdiff_t>& gdzie) {
    gdzie.assign(teraz.size(), -1);
    std::vector<bool> uzyty(byly.size(), false);
    std::unordered_map<Klucz, std::size_t, KluczHash> inne;  // key -> index in teraz
    std::size_t j = 0;
    for (std::size_t i = 0; i < teraz.size(); ++i) {
        const Klucz& k = teraz[i].klucz;
        std::size_t g = byly.size();
        if (j < byly.size() && byly[j].klucz == k)
            g = j;
        else if (j + 1 < byly.size() && byly[j + 1].klucz == k)
            g = j + 1;
        if (g == byly.size()) {
            if (!inne.emplace(k, i).second) return false;
            continue;
        }
        if (uzyty[g]) return false;
        uzyty[g] = true;
        gdzie[i] = std::ptrdiff_t(g);
        j = g + 1;
    }
    if (inne.empty()) return true;
    for (std::size_t m = 0; m < byly.size(); ++m) {
        auto it = inne.find(byly[m].klucz);
        if (it == inne.end()) continue;
        if (uzyty[m]) return false;  // the same key also at its place in order
        uzyty[m] = true;
        gdzie[it->second] = std::ptrdiff_t(m);
    }
    return true;
}

// The rows kept as read: those of a whole read in its order or, once rows were read by key
// since, each from that read or from the rows read by key; stores of their own, never given
// out, so that the rows read since are taken in without copying the rest.
struct Wiersze {
    struct Wiersz {
        bool dopisany = false;  // of dopisane, else of odczyt
        data::RowId id = 0;
    };
    std::shared_ptr<data::RowStore> odczyt;
    std::shared_ptr<data::RowStore> dopisane;  // null: odczyt's rows in its order
    std::vector<Wiersz> kolejnosc;

    std::vector<Wiersz> wKolejnosci() const {
        if (dopisane) return kolejnosc;
        std::vector<Wiersz> w;
        w.reserve(odczyt->liveCount());
        for (data::RowId r : odczyt->order())
            if (odczyt->isLive(r)) w.push_back({false, r});
        return w;
    }
    // Rows of the holder's own, in their order.
    std::shared_ptr<data::RowStore> kopia() const {
        if (!dopisane) return odczyt->copyRows();
        auto k = std::make_shared<data::RowStore>(odczyt->defs(), odczyt->name());
        for (const Wiersz& w : kolejnosc) k->addFetchedCopy(w.dopisany ? *dopisane : *odczyt, w.id);
        return k;
    }
};

// The rows of the last read brought up to date with the rows whose versions changed, the
// rows added and those gone; null when that is not worth it or not certain (a key twice,
// a row changed again while it was read): the scope is then read whole.
struct Uzupelnienie {
    Wiersze wiersze;
    std::vector<Wersja> wersje;
    std::vector<core::Variant> stan;  // of the versions read
};

// The rows now (odczyt.w, in their order) from the last read: each where it stands there
// (gdzie, its version the same), or, at -1, read by its key and taken only in the version
// odczyt gives it.
std::optional<Uzupelnienie> zbuduj(const ZakresKsiegowan& z, const Wiersze& byly,
                                   const std::vector<Wersja>& bylyWersje, const Wersje& odczyt,
                                   const std::vector<std::ptrdiff_t>& gdzie, const std::string& kolumny,
                                   const OdczytKsiegowan::Zapytanie& noweZapytanie) {
    const std::vector<Wersja>& teraz = odczyt.w;
    // Rows to read by their keys, per system and year.
    std::map<std::pair<int, int>, std::vector<int>> doOdczytu;
    std::size_t ile = 0;
    for (std::size_t i = 0; i < teraz.size(); ++i)
        if (gdzie[i] < 0) {
            doOdczytu[{teraz[i].klucz.system, teraz[i].klucz.rok}].push_back(teraz[i].klucz.id);
            ++ile;
        }
    if (ile > std::max<std::size_t>(64, teraz.size() / 8)) return std::nullopt;
    const std::vector<Wiersze::Wiersz> wiersze = byly.wKolejnosci();  // of the last read
    if (wiersze.size() != bylyWersje.size()) return std::nullopt;
    const data::RowStore& wzor = *byly.odczyt;

    struct Nowy {
        std::vector<core::Variant> wartosci;
        std::int64_t wersja = 0;
    };
    std::unordered_map<Klucz, Nowy, KluczHash> nowe;
    const std::size_t kolumn = wzor.columnCount();
    // The scope's condition in full, its account's columns kept off the index choice (which
    // would walk all the account's rows): the rows are found by the posting's key.
    const std::string warunek = warunekZakresu(z, true);
    for (const auto& [systemRok, ids] : doOdczytu) {
        for (std::size_t od = 0; od < ids.size(); od += 200) {
            std::string lista;
            for (std::size_t i = od; i < std::min(ids.size(), od + 200); ++i)
                lista += (lista.empty() ? "" : ", ") + core::IntToStr(ids[i]);
            std::unique_ptr<mng::QueryDB> z1 = noweZapytanie();
            mng::QueryDB& q = *z1;
            q.setSQL("SELECT " + kolumny + ", K.RDB$RECORD_VERSION AS WERSJA_ODCZYTU FROM OB_KSIEG K WHERE " +
                     warunek + " AND K.ID_SYSTEMU = " + core::IntToStr(systemRok.first) +
                     " AND K.ROK = " + core::IntToStr(systemRok.second) + " AND K.ID_KSG IN (" + lista + ")");
            ustawKonto(q, z);
            mng::TransactionMan<mng::QueryDB> t(q, 'D');
            q.open();
            data::DataSet& ds = q.dataSet();
            std::vector<data::Field*> pola;
            for (std::size_t c = 0; c < kolumn; ++c) pola.push_back(&ds.FieldByName(wzor.defs()[c].name));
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
    if (nowe.size() != ile) return std::nullopt;  // gone or out of the scope since
    // The whole read's rows stay where they are; the few read by key since are copied on.
    Uzupelnienie u;
    Wiersze& w = u.wiersze;
    w.odczyt = byly.odczyt;
    w.dopisane = std::make_shared<data::RowStore>(wzor.defs(), wzor.name());
    u.wersje = teraz;
    w.kolejnosc.reserve(teraz.size());
    for (std::size_t i = 0; i < teraz.size(); ++i) {
        if (gdzie[i] >= 0) {
            Wiersze::Wiersz x = wiersze[std::size_t(gdzie[i])];
            if (x.dopisany) x.id = w.dopisane->addFetchedCopy(*byly.dopisane, x.id);
            w.kolejnosc.push_back(x);
            continue;
        }
        auto n = nowe.find(teraz[i].klucz);
        // Written again since its version was read: its place and the state are not certain.
        if (n == nowe.end() || n->second.wersja != teraz[i].wersja) return std::nullopt;
        w.kolejnosc.push_back({true, w.dopisane->addFetched(n->second.wartosci)});
    }
    u.stan = stanWersji(u.wersje, odczyt);
    return u;
}

// By the versions of all the scope's rows, matched with the last read's.
std::optional<Uzupelnienie> uzupelnij(const ZakresKsiegowan& z, const Wiersze& byly,
                                      const std::vector<Wersja>& bylyWersje, const std::vector<core::Variant>& bylyStan,
                                      const std::string& kolumny, const OdczytKsiegowan::Zapytanie& noweZapytanie) {
    const Wersje odczyt = wersjeZakresu(z, noweZapytanie);
    const std::vector<Wersja>& teraz = odczyt.w;
    // Of the same database and connection as the last read.
    if (!tenSamSerwer(stanWersji({}, odczyt), bylyStan)) return std::nullopt;
    std::vector<std::ptrdiff_t> gdzie;  // of each row now, its index in the last read
    if (!wOstatnim(teraz, bylyWersje, gdzie)) return std::nullopt;
    for (std::size_t i = 0; i < teraz.size(); ++i) {
        // A row of the reading transaction itself may have been written again since.
        const Wersja& w = teraz[i];
        if (gdzie[i] >= 0 && (bylyWersje[std::size_t(gdzie[i])].wersja != w.wersja || w.wersja == odczyt.transakcja))
            gdzie[i] = -1;
    }
    return zbuduj(z, byly, bylyWersje, odczyt, gdzie, kolumny, noweZapytanie);
}

// The scope walked once by the engine, in the order of the whole read (the same condition):
// the state of all its rows, as stanZakresu has it, and only the rows written since the
// last read (a version above its largest, or from its reading transaction or this one on,
// when below that), each with its place in the walk. The sums are of the floating point the
// dialect has in its procedures, exact while below 2^53.
struct Przejscie {
    struct Nowy {
        std::size_t miejsce = 0;  // from 1
        Wersja w;
    };
    std::vector<Nowy> nowe;
    double n = 0, suma = 0, maks = 0, wazona = 0;
    Wersje kontekst;  // with no versions: the transaction and connection
};

Przejscie przejdz(const ZakresKsiegowan& z, std::int64_t granica, std::int64_t transakcja,
                  const OdczytKsiegowan::Zapytanie& nowe) {
    std::unique_ptr<mng::QueryDB> z1 = nowe();
    mng::QueryDB& q = *z1;
    // The block's variables are its own, not the driver's parameters: the values are written in.
    q.setParamCheck(false);
    const bool system = z.wybor != 1;
    // A row of the last read's transaction or of this one may be written again keeping its
    // version: the bound is below both.
    q.setSQL(std::string("EXECUTE BLOCK RETURNS (MIEJSCE INTEGER, SYS INTEGER, ID INTEGER, V DOUBLE PRECISION, "
                         "N DOUBLE PRECISION, W DOUBLE PRECISION, M DOUBLE PRECISION, WK DOUBLE PRECISION) AS "
                         "DECLARE A INTEGER = ") +
             core::IntToStr(z.id1) + "; DECLARE B INTEGER = " + core::IntToStr(z.id2) +
             "; DECLARE ROK INTEGER = " + core::IntToStr(z.rok) +
             "; DECLARE G DOUBLE PRECISION = " + core::IntToStr(granica) +
             "; DECLARE X DOUBLE PRECISION; BEGIN G = MINVALUE(G, " + core::IntToStr(transakcja) +
             " - 1, CURRENT_TRANSACTION - 1); MIEJSCE = 0; N = 0; W = 0; M = 0; WK = 0; SYS = " +
             core::IntToStr(z.id1) + "; FOR SELECT " + (system ? "K.ID_SYSTEMU, " : "") +
             "K.ID_KSG, K.RDB$RECORD_VERSION, MOD(K.RDB$RECORD_VERSION, 65521) * (MOD(K.ID_KSG, 65521) + 1) "
             "FROM OB_KSIEG K WHERE " + warunekZakresu(z) + " INTO " + (system ? ":SYS, " : "") +
             ":ID, :V, :X DO BEGIN N = N + 1; W = W + V; WK = WK + X; IF (V > M) THEN M = V; "
             "IF (V > G) THEN BEGIN MIEJSCE = N; SUSPEND; END END MIEJSCE = 0; SUSPEND; END");
    Przejscie p;
    mng::TransactionMan<mng::QueryDB> t(q, 'D');
    q.open();
    {
        data::Field& miejsce = q.fieldByName("MIEJSCE");
        data::Field& sys = q.fieldByName("SYS");
        data::Field& id = q.fieldByName("ID");
        data::Field& v = q.fieldByName("V");
        bool koniec = false;
        for (q.first(); !q.isEof(); q.next()) {
            if (koniec) throw core::Exception("Wiersz po stanie zakresu księgowań");
            if (miejsce.AsInteger() > 0) {
                if (sys.IsNull() || id.IsNull() || v.IsNull()) throw core::Exception("Brak klucza lub wersji księgowania");
                p.nowe.push_back({std::size_t(miejsce.AsInteger()),
                                  {{sys.AsInteger(), z.rok, id.AsInteger()}, std::int64_t(v.AsFloat())}});
                continue;
            }
            koniec = true;
            p.n = q.fieldByName("N").AsFloat();
            p.suma = q.fieldByName("W").AsFloat();
            p.maks = q.fieldByName("M").AsFloat();
            p.wazona = q.fieldByName("WK").AsFloat();
        }
        if (!koniec) throw core::Exception("Brak stanu zakresu księgowań");
    }
    q.close();
    q.setSQL("SELECT CURRENT_TRANSACTION AS TR, RDB$GET_CONTEXT('SYSTEM', 'DB_NAME') AS BAZA, CURRENT_CONNECTION "
             "AS POL FROM RDB$DATABASE");
    q.open();
    p.kontekst.transakcja = q.fieldByName("TR").AsLargeInt();
    p.kontekst.baza = q.fieldByName("BAZA").Value();
    p.kontekst.polaczenie = q.fieldByName("POL").Value();
    q.close();
    t.commit();
    return p;
}

enum class Droga { gotowe, wersjami, calosc };

// By one walk: the rows it gives in their places, the last read's others in its order in
// the places left. Taken only when the state of the versions so merged is the walk's (a row
// gone, out of the scope, or written by a transaction below the bound shows there), and each
// row given is read in the version the walk saw.
Droga uzupelnijPrzejsciem(const ZakresKsiegowan& z, const Wiersze& byly, const std::vector<Wersja>& bylyWersje,
                          const std::vector<core::Variant>& bylyStan, const std::string& kolumny,
                          const OdczytKsiegowan::Zapytanie& noweZapytanie, std::optional<Uzupelnienie>& u) {
    if (bylyStan.size() != 7 || bylyStan[4].isNull()) return Droga::wersjami;
    std::int64_t granica = 0;
    for (const Wersja& w : bylyWersje) granica = std::max(granica, w.wersja);
    Przejscie p = przejdz(z, granica, bylyStan[4].toInt64(), noweZapytanie);
    if (!tenSamSerwer(stanWersji({}, p.kontekst), bylyStan)) return Droga::wersjami;
    constexpr double dokladnie = 9007199254740992.0;  // 2^53
    if (p.n < 0 || p.suma >= dokladnie || p.wazona >= dokladnie || p.maks >= dokladnie) return Droga::wersjami;
    const std::size_t n = std::size_t(p.n);
    if (p.nowe.size() > std::max<std::size_t>(64, n / 8)) return Droga::calosc;
    std::unordered_set<Klucz, KluczHash> podane;
    for (std::size_t i = 0; i < p.nowe.size(); ++i) {
        const Przejscie::Nowy& x = p.nowe[i];
        if (x.miejsce > n || (i > 0 && x.miejsce <= p.nowe[i - 1].miejsce) || !podane.insert(x.w.klucz).second)
            return Droga::wersjami;
    }
    Wersje odczyt = p.kontekst;
    odczyt.w.reserve(n);
    std::vector<std::ptrdiff_t> gdzie;
    gdzie.reserve(n);
    std::size_t j = 0, k = 0;  // the next of the last read's rows, of the rows given
    for (std::size_t m = 1; m <= n; ++m) {
        if (k < p.nowe.size() && p.nowe[k].miejsce == m) {
            odczyt.w.push_back(p.nowe[k++].w);
            gdzie.push_back(-1);
            continue;
        }
        while (j < bylyWersje.size() && podane.count(bylyWersje[j].klucz)) ++j;
        if (j == bylyWersje.size()) return Droga::wersjami;
        odczyt.w.push_back(bylyWersje[j]);
        gdzie.push_back(std::ptrdiff_t(j++));
    }
    while (j < bylyWersje.size() && podane.count(bylyWersje[j].klucz)) ++j;
    if (j != bylyWersje.size()) return Droga::wersjami;
    const std::vector<core::Variant> stan = stanWersji(odczyt.w, odczyt);
    auto rowna = [](const core::Variant& a, double b) { return a.isNull() ? b == 0 : double(a.toInt64()) == b; };
    if (!(rowna(stan[0], p.n) && rowna(stan[1], p.suma) && rowna(stan[2], p.maks) && rowna(stan[3], p.wazona)))
        return Droga::wersjami;
    u = zbuduj(z, byly, bylyWersje, odczyt, gdzie, kolumny, noweZapytanie);
    return u ? Droga::gotowe : Droga::wersjami;
}

}  // namespace

struct OdczytKsiegowan::Odczyt {
    ZakresKsiegowan zakres;
    std::vector<core::Variant> stan;
    Wiersze wiersze;  // as read
    // The version of each row, in the rows' order; empty when not known.
    std::vector<Wersja> wersje;
};

OdczytKsiegowan::OdczytKsiegowan(std::string kolumny, Zapytanie zapytanie)
    : kolumny_(std::move(kolumny)), zapytanie_(zapytanie ? std::move(zapytanie) : [] {
          return std::make_unique<mng::QueryDB>();
      }) {}
OdczytKsiegowan::~OdczytKsiegowan() = default;

bool OdczytKsiegowan::zapamietany(const ZakresKsiegowan& z) const { return ostatni_ && ostatni_->zakres == z; }

bool OdczytKsiegowan::kopia(const ZakresKsiegowan& z, const Otworz& otworz) const {
    if (!zapamietany(z)) return false;
    otworz(ostatni_->wiersze.kopia());
    return true;
}

void OdczytKsiegowan::zapomnij() { ostatni_.reset(); }
void OdczytKsiegowan::zapisano() { zapisano_ = true; }

OdczytKsiegowan::Skad OdczytKsiegowan::czytaj(const ZakresKsiegowan& z,
                                              const std::function<std::shared_ptr<data::RowStore>()>& calosc,
                                              const Otworz& otworz) {
    const bool poZapisie = std::exchange(zapisano_, false);
    const bool znaneWersje = zapamietany(z) && !ostatni_->wersje.empty();
    auto stanTeraz = [&] {
        // Read before the rows: a posting committed in between makes the next read read again.
        try {
            return stanZakresu(z, zapytanie_);
        } catch (const core::Exception&) {
            return std::vector<core::Variant>();  // nothing to compare with: the rows are read
        }
    };
    // After the holder's own write the state is known to differ: not asked.
    std::vector<core::Variant> stan;
    if (!(poZapisie && znaneWersje)) {
        stan = stanTeraz();
        if (zapamietany(z) && bezZmian(ostatni_->stan, stan)) {
            otworz(ostatni_->wiersze.kopia());
            return Skad::kopia;
        }
    }
    // Something was written: where the last read's versions are known, of the same database
    // and connection, only the rows written since are read.
    if (znaneWersje && (stan.empty() ? poZapisie : tenSamSerwer(stan, ostatni_->stan))) {
        std::optional<Uzupelnienie> u;
        Droga droga = Droga::wersjami;
        try {
            droga = uzupelnijPrzejsciem(z, ostatni_->wiersze, ostatni_->wersje, ostatni_->stan, kolumny_,
                                        zapytanie_, u);
        } catch (const core::Exception&) {
            u.reset();  // by the versions below
        }
        if (droga == Droga::wersjami) {
            try {
                u = uzupelnij(z, ostatni_->wiersze, ostatni_->wersje, ostatni_->stan, kolumny_, zapytanie_);
            } catch (const core::Exception&) {
                u.reset();  // read whole below
            }
        }
        if (u) {
            ostatni_ = std::make_unique<Odczyt>(Odczyt{z, std::move(u->stan), std::move(u->wiersze), std::move(u->wersje)});
            otworz(ostatni_->wiersze.kopia());
            return Skad::uzupelnione;
        }
        if (stan.empty()) stan = stanTeraz();
    }
    ostatni_.reset();
    // The versions before the rows: a row written in between is read again next time.
    std::vector<Wersja> wersje;
    if (!stan.empty()) {
        try {
            wersje = wersjeZakresu(z, zapytanie_).w;
        } catch (const core::Exception&) {
            wersje.clear();
        }
    }
    std::shared_ptr<data::RowStore> wiersze = calosc();
    if (stan.empty() || !wiersze) return Skad::calosc;
    // Known only when they are the rows read, one to one, in their order.
    const std::vector<Klucz> klucze = kluczeWierszy(*wiersze);
    bool zgodne = klucze.size() == wersje.size() && bezPowtorzen(wersje);
    for (std::size_t i = 0; zgodne && i < klucze.size(); ++i) zgodne = klucze[i] == wersje[i].klucz;
    if (!zgodne) wersje.clear();
    ostatni_ = std::make_unique<Odczyt>(Odczyt{z, std::move(stan), {std::move(wiersze), nullptr, {}}, std::move(wersje)});
    return Skad::calosc;
}

}  // namespace Data4Ksg
