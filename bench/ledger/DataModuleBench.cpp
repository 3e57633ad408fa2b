// The ledger data module's account list, balance statement and posting grid against fetching
// the same rows through the database layer alone: 50 000 sub-accounts with their main owners
// and 1 000 000 postings, 50 000 of them on the largest account.
#include "DbSchema.h"
#include "ManagerLink.h"
#include "TestDatabase.h"

#include "data/ClientDataSet.h"
#include "data/Params.h"
#include "konta/EDYCJA/MODEL/TDM_IBX.h"
#include "manager/Manager.h"
#include "manager/config/Configuration.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include "ui/ModalHook.h"
#include "ui/Application.h"
#include "../Growth.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kAccounts = growth::sized(50000, 1000);
const int kPostings = growth::sized(1000000, 20000);
const int kLargest = growth::sized(50000, 1000);

const char* const kWykaz = "select * from ob_wykazkont(:NAZWA,:ID_ZOBOW,:ID_KONTAOD,:ID_KONTADO)";
const char* const kBilans = "select * from ob_bilanskont2(:ID_ZOBOW,:ID_KONTAOD,:ID_KONTADO,:ROK,:DATAOD)";
const char* const kCale =
    "select *  from  OB_KSGKON(:ID_ZOBOW,:ID_KONTA_K,:PROK,'')ORDER BY BIEZACE,TYP,RATA,DATA_KSG";

struct Bench {
    // Any dialog is a failure of the set-up: its text is printed.
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    std::unique_ptr<TDM_Base> dm;
    Bench() {
        buildSchema(db);
        db.exec("insert into VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ROK) values (1, 'ROLNY', 'Podatek rolny', 2024)");
        db.exec(
            "execute block as declare i integer = 1; begin "
            "while (i <= " + std::to_string(kAccounts) + ") do begin "
            "insert into OB_KONTA_K (ID_ZOBOW, ID_KONTA_K, STATUS, OPIS) values (1, :i, 'A', 'konto ' || :i); "
            "insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (:i, 'F', 'T', 'Nowak ' || :i); "
            "insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD) values (:i, :i, 'Ełk', 'Długa', "
            "mod(:i, 200), '19-300'); "
            "insert into OB_OSOBY (ID_OSOBY, ID_KONTA_K, ID_ZOBOW, ID_ADRESU, GLOWNY) values (:i, :i, 1, :i, 'T'); "
            "i = i + 1; end end");
        // The largest account first, then the others in turn.
        db.exec(
            "execute block as declare i integer = 0; declare kk integer; begin "
            "while (i < " + std::to_string(kPostings) + ") do begin "
            "kk = iif(i < " + std::to_string(kLargest) + ", 1, 2 + mod(i, " + std::to_string(kAccounts - 1) + ")); "
            "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, FORMA, RATA, KWOTA, DATA_KSG, "
            "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, OPERATOR) values (:i, :kk, :kk, 1, 2024, "
            "substring('PPWWSOZM' from mod(:i, 8) + 1 for 1), 'G', mod(:i, 12) + 1, 10 + mod(:i, 500), "
            "'2024-01-15', '2024-02-15', iif(mod(:i, 5) = 0, 'N', 'T'), 'N', 8, 'A', 1); "
            "i = i + 1; end end");
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerLink(m, db);
        dm = std::make_unique<TDM_IBX>();
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The rows through the database layer alone: every column of every row read.
void plain(benchmark::State& state, const char* sqlText, const std::vector<core::Variant>& params) {
    Bench& b = bench();
    std::int64_t rows = 0;
    for (auto _ : state) {
        sql::Transaction tr(b.db.db());
        tr.start();
        sql::Statement st(b.db.db(), tr);
        st.prepare(sqlText);
        for (std::size_t i = 0; i < params.size(); ++i) st.setParam(i, params[i]);
        st.open();
        rows = 0;
        while (st.fetch()) {
            for (std::size_t c = 0; c < st.columnCount(); ++c) benchmark::DoNotOptimize(st.value(c));
            ++rows;
        }
        st.close();
        tr.commit();
    }
    state.counters["rows"] = double(rows);
}

void module(benchmark::State& state, data::ClientDataSet* ds, mng::QueryDB* q,
            const std::vector<std::pair<const char*, core::Variant>>& params) {
    for (const auto& [name, value] : params) q->paramByName(name).SetValue(value);
    for (auto _ : state) {
        ds->Close();
        ds->Open();
        benchmark::DoNotOptimize(ds->RecordCount());
    }
    state.counters["rows"] = double(ds->RecordCount());
    ds->Close();
}

const core::Variant kNull;

void BM_WykazKont_Module(benchmark::State& s) {
    module(s, bench().dm->getQuWykazKont(), bench().dm->getQuWykazKontQuery(), {});
}
void BM_WykazKont_Sql(benchmark::State& s) { plain(s, kWykaz, {kNull, kNull, kNull, kNull}); }
void BM_BilansKont_Module(benchmark::State& s) {
    module(s, bench().dm->getQuBilansKont(), bench().dm->getQuBilansKontQuery(), {{"ROK", core::Variant(2024)}});
}
void BM_BilansKont_Sql(benchmark::State& s) { plain(s, kBilans, {kNull, kNull, kNull, core::Variant(2024), kNull}); }
void BM_CaleKsieg_Module(benchmark::State& s) {
    module(s, bench().dm->getQuCaleKsieg(), bench().dm->getQuCaleKsiegQuery(),
           {{"ID_ZOBOW", core::Variant(1)}, {"ID_KONTA_K", core::Variant(1)}, {"PROK", core::Variant(2024)}});
}
void BM_CaleKsieg_Sql(benchmark::State& s) {
    plain(s, kCale, {core::Variant(1), core::Variant(1), core::Variant(2024)});
}

BENCHMARK(BM_WykazKont_Sql)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WykazKont_Module)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BilansKont_Sql)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BilansKont_Module)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CaleKsieg_Sql)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CaleKsieg_Module)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform's application object: it lives as long as the program, so no window
    // left for the exit outlives it.
    ui::Application::Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
