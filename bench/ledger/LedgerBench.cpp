// Accounts of the liabilities ledger loaded from OB_KSIEG (one query each), balanced and
// stated by instalment: 1 000 accounts of 200 postings, beside the bare engine fetching the
// same rows, and one account of 5 000.
#include "DbSchema.h"
#include "TestDatabase.h"
#include "../Median.h"

#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "data/Params.h"
#include "data/Query.h"
#include "konta/TKonto.h"
#include "konta/TKsiegowanie.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "../Growth.h"
#include "../LedgerAccountShape.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>


namespace {

const int kAccounts = growth::sized(1000, 50);
constexpr int kPerAccount = 200;
constexpr int kBigAccount = 100000;
const int kBigPostings = growth::sized(5000, 500);

// The account's postings, as ledgerbench::ksiegowanie shapes them.
void insertAccount(sql::Statement& st, int konto, int postings) {
    const double rok = core::EncodeDate(2024, 1, 15);
    for (int i = 0; i < postings; ++i) {
        const int id = konto * 10000 + i;
        const ledgerbench::Ksiegowanie k = ledgerbench::ksiegowanie(i, id, rok);
        std::size_t p = 0;
        st.setParam(p++, core::Variant(id));
        st.setParam(p++, core::Variant(k.kk));
        st.setParam(p++, core::Variant(konto));
        st.setParam(p++, core::Variant(k.kk));
        st.setParam(p++, core::Variant(std::string(1, k.typ)));
        st.setParam(p++, core::Variant(k.rata));
        st.setParam(p++, core::Variant(core::Currency::fromRaw(k.grosze * 100)));
        st.setParam(p++, core::Variant::fromDateTime(k.wyk));
        st.setParam(p++, core::Variant::fromDateTime(k.wyk));
        st.setParam(p++, core::Variant(std::string(k.biezace ? "T" : "N")));
        st.setParam(p++, core::Variant(k.kontr));
        st.execute();
    }
}

struct Bench {
    TestDatabase db;
    Bench() {
        buildSchema(db);
        sql::Transaction tr(db.db());
        tr.start();
        sql::Statement st(db.db(), tr);
        st.prepare("INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                   "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, KONTRKSG) VALUES (:ID_KSG, :KK, :KW, :ZOB, 2024, "
                   ":TYP, :RATA, :KWOTA, :DK, :DW, :BIEZ, 'N', 8, 'A', :KONTR)");
        for (int k = 1; k <= kAccounts; ++k) insertAccount(st, k, kPerAccount);
        insertAccount(st, kBigAccount, kBigPostings);
        tr.commit();
        db.exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA) values (1, 'Podatek')");
        db.exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA) values (2, 'Opłata')");
        auto& m = mng::ManagerDB::instance();
        m.init(1);
        connectManagerDB(db);
    }
    ~Bench() { mng::ManagerDB::instance().done(); }
};

Bench& bench() {
    static Bench b;
    return b;
}

// One account: its postings read whole from one query (prepared once; handed over unopened,
// or opened first as the titles maker does), loaded, balanced, its balances and statement.
// puszczone: the statement the closing keeps for the re-open is let go at once (prepared
// again at every opening, as before the keep).
core::Currency account(mng::QueryDB& q, konta::TKonto& konto, int id, bool otwarte = false, bool puszczone = false) {
    q.paramByName("ID_KONTA_W").SetAsInteger(id);
    if (otwarte) q.open();
    konto.WczytajKonto(&q.dataSet(), "_");
    if (otwarte) q.close();
    if (puszczone) data::ReleaseKeptStatements();
    konto.UstawDate(core::EncodeDate(2024, 12, 31));
    konto.Bilansuj(false, true);
    konto.WykazWgRat();
    return konto.SaldoKoncowe() + konto.SaldoDnia() + konto.WplatyBiezace();
}

const char* const kSql = "SELECT * FROM OB_KSIEG WHERE ID_SYSTEMU = 8 AND ID_KONTA_W = :ID_KONTA_W AND ROK = 2024";

// The bare engine: the same rows of the same 1 000 accounts fetched through the driver
// alone, every column of every row read.
double bareFetch() {
    Bench& b = bench();
    const auto start = std::chrono::steady_clock::now();
    sql::Transaction tr(b.db.db());
    tr.start();
    sql::Statement st(b.db.db(), tr);
    st.prepare(kSql);
    int64_t sum = 0;
    for (int k = 1; k <= kAccounts; ++k) {
        st.setParam("ID_KONTA_W", core::Variant(k));
        st.open();
        while (st.fetch())
            for (std::size_t i = 0; i < st.columnCount(); ++i)
                if (!st.isNull(i)) sum += static_cast<int64_t>(st.value(i).type());
        st.close();
    }
    tr.commit();
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration: the bare fetch, then the 1 000 accounts loaded, balanced and stated from
// their queries handed over unopened (the time reported), from their queries opened first
// (dataset_ms), and opened first with the statement let go at each closing (released_ms),
// the three in a rotating order. The ratios are the medians of each iteration's own, so a burst of other
// work on the machine during one iteration does not move them.
void BM_ThousandAccounts(benchmark::State& state) {
    bench();
    mng::QueryDB q;
    q.setSQL(kSql);
    q.prepare();
    auto wszystkie = [&q](bool otwarte, bool puszczone = false) {
        const auto start = std::chrono::steady_clock::now();
        core::Currency suma;
        for (int k = 1; k <= kAccounts; ++k) {
            konta::TKonto konto;
            suma += account(q, konto, k, otwarte, puszczone);
        }
        benchmark::DoNotOptimize(suma);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double fetch = 0, ledger = 0, dataset = 0, released = 0;
    std::vector<double> ratios, datasetRatios, releasedRatios;
    int turn = 0;
    for (auto _ : state) {
        const double f = bareFetch();
        // The three roads in turns: each comes first after the bare fetch in every third
        // iteration (the road run first after it measures faster).
        double t[3];
        for (int i = 0; i < 3; ++i) {
            const int road = (i + turn) % 3;
            t[road] = wszystkie(road > 0, road == 2);
        }
        ++turn;
        const double s = t[0], d = t[1], r = t[2];
        fetch += f;
        ledger += s;
        dataset += d;
        released += r;
        ratios.push_back(s / f);
        datasetRatios.push_back(d / f);
        releasedRatios.push_back(r / f);
        state.SetIterationTime(s);
    }
    const double n = double(state.iterations());
    state.counters["fetch_ms"] = fetch / n * 1000;
    state.counters["ledger_ms"] = ledger / n * 1000;
    state.counters["ratio"] = medianOf(ratios);
    state.counters["dataset_ms"] = dataset / n * 1000;
    state.counters["dataset_ratio"] = medianOf(datasetRatios);
    state.counters["released_ms"] = released / n * 1000;
    state.counters["released_ratio"] = medianOf(releasedRatios);
}
BENCHMARK(BM_ThousandAccounts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(growth::sized(6, 1));

void BM_AccountOf5000(benchmark::State& state) {
    bench();
    mng::QueryDB q;
    q.setSQL(kSql);
    q.prepare();
    for (auto _ : state) {
        konta::TKonto konto;
        benchmark::DoNotOptimize(account(q, konto, kBigAccount));
    }
}
BENCHMARK(BM_AccountOf5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same account balanced and stated from postings already read (the model's own share).
void BM_AccountOf5000InMemory(benchmark::State& state) {
    bench();
    mng::QueryDB q;
    q.setSQL(kSql);
    q.prepare();
    q.paramByName("ID_KONTA_W").SetAsInteger(kBigAccount);
    q.open();
    konta::TKonto wzor;
    wzor.WczytajKonto(&q.dataSet(), "_");
    q.close();
    for (auto _ : state) {
        konta::TKonto konto;
        for (auto* g : {&wzor.m_PrzypisyBiez, &wzor.m_WplatyBiez, &wzor.m_PrzypisyZal, &wzor.m_WplatyZal,
                        &wzor.m_OdpisyBiez})
            for (const auto& [key, k] : *g) konto.PodzKsg(k);
        konto.m_MaxRata = wzor.m_MaxRata;
        konto.UstawDate(core::EncodeDate(2024, 12, 31));
        konto.Bilansuj(false, true);
        konto.WykazWgRat();
        benchmark::DoNotOptimize(konto.SaldoKoncowe());
    }
}
BENCHMARK(BM_AccountOf5000InMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// An account loaded from a dataset opened on rows already read (as the posting window keeps
// them), n postings, the load alone timed. Rows of the big account repeated (ids moved on),
// or those of the posting window's bench: charges of four instalments in turn, each with its
// payment, the last instalment's with interest instead.
void BM_AccountFromRows(benchmark::State& state) {
    bench();
    const int n = int(state.range(0));
    const bool okno = state.range(1) != 0;
    mng::QueryDB q;
    q.setSQL(kSql);
    q.prepare();
    q.paramByName("ID_KONTA_W").SetAsInteger(kBigAccount);
    q.open();
    q.dataSet().Last();
    const data::RowStore& zrodlo = *q.dataSet().store();
    auto wiersze = std::make_shared<data::RowStore>(zrodlo.defs(), zrodlo.name());
    auto kol = [&zrodlo](const char* nazwa) { return std::size_t(zrodlo.columnIndex(nazwa)); };
    const std::size_t id = kol("ID_KSG"), kontr = kol("KONTRKSG"), typ = kol("TYP"), rata = kol("RATA"),
                      kwota = kol("KWOTA"), dk = kol("DATA_KSG"), dw = kol("DATA_WYK"), biez = kol("BIEZACE");
    for (int kopia = 0; int(wiersze->liveCount()) < n; ++kopia)
        for (data::RowId r : zrodlo.order()) {
            const int i = int(wiersze->liveCount());
            if (i >= n) break;
            std::vector<core::Variant> v = zrodlo.values(r);
            if (okno) {
                const int nr = i / 2 % 4 + 1;
                const bool odsetki = i % 2 == 1 && nr == 4;
                const core::TDateTime d = core::EncodeDate(2026, 3 * nr - 2, 15);
                v[id] = i;
                v[typ] = std::string(i % 2 == 0 ? "P" : odsetki ? "D" : "W");
                v[rata] = odsetki ? 1 : nr;
                v[kwota] = core::Currency::fromInt(odsetki ? 1 : 10);
                v[dk] = v[dw] = core::Variant::fromDateTime(d);
                v[biez] = std::string("T");
                v[kontr] = core::Variant();
            } else {
                v[id] = v[id].toInt() + kopia * 100000;
                if (v[kontr].toInt() >= 0) v[kontr] = v[kontr].toInt() + kopia * 100000;
            }
            wiersze->addFetched(v);
        }
    q.close();
    // One account loaded again and again, as the window does (its groups' memory used again):
    // straight from the rows, and through the fields (a scroll handler on the dataset keeps
    // the load from the rows), in turns.
    konta::TKonto konto;
    std::vector<double> czasy[2];
    for (auto _ : state) {
        for (int polami = 0; polami < 2; ++polami) {
            data::ClientDataSet ds;
            ds.OpenRows(wiersze->copyRows());
            if (polami) ds.AfterScroll = [](data::DataSet&) {};
            konto.Wyczysc();
            const auto start = std::chrono::steady_clock::now();
            konto.WczytajKonto(&ds, "_");
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(konto.m_MaxRata);
            czasy[polami].push_back(t);
            if (!polami) state.SetIterationTime(t);
        }
    }
    growth::record(state, okno ? "account from rows (window)" : "account from rows", n, medianOf(czasy[0]));
    state.counters["median_ms"] = medianOf(czasy[0]) * 1000;
    state.counters["fields_ms"] = medianOf(czasy[1]) * 1000;
}
BENCHMARK(BM_AccountFromRows)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ArgsProduct({{1000, 10000, 30000}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
