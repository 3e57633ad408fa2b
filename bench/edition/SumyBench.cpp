// The ledger's filtered sums over 1 000 000 postings: an account-year sum of an ordinary
// account (20 postings a year), of the largest account (50 000 postings in one year), and
// the same with every filter on.
#include "DbSchema.h"
#include "TestDatabase.h"

#include "edition/sumy/SumatorKsg.h"
#include "manager/Manager.h"
#include "../Growth.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

const int kAccounts = growth::sized(10000, 500);
const int kPostings = growth::sized(1000000, 20000);
const int kLargest = growth::sized(50000, 1000);

struct Bench {
    TestDatabase db;
    Bench() {
        buildSchema(db);
        // The largest account first (all in 2024), then 95 postings per account over five years.
        db.exec(
            "execute block as declare i integer = 0; declare kw integer; begin "
            "while (i < " + std::to_string(kPostings) + ") do begin "
            "kw = iif(i < " + std::to_string(kLargest) + ", 1, 2 + mod(i, " + std::to_string(kAccounts - 1) + ")); "
            "insert into OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
            "BIEZACE, STATUS, ID_SYSTEMU, OB_WYM) values (:i, :kw, :kw, 1 + mod(:i, 3), "
            "iif(:kw = 1, 2024, 2020 + mod(:i / " + std::to_string(kAccounts - 1) + ", 5)), "
            "substring('PPWWSOZM' from mod(:i, 8) + 1 for 1), mod(:i, 12) + 1, 10 + mod(:i, 500), "
            "dateadd(mod(:i, 360) day to cast('2024-01-01' as date)), iif(mod(:i, 5) = 0, 'N', 'T'), "
            "substring('NNNNNNNS' from mod(:i, 8) + 1 for 1), 8, 'A'); "
            "i = i + 1; end end");
        db.exec("SET STATISTICS INDEX OB_KSIEG_KW");
        mng::Manager::getInstance().init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerDB(db);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void run(benchmark::State& state, const konta::SumatorParams& p) {
    bench();
    konta::SumatorKsg s;
    s.sum(p);   // once untimed: the engine's first use of the statement's pages
    for (auto _ : state) benchmark::DoNotOptimize(s.sum(p));
    s.close();
}

void BM_SumaKontaRok(benchmark::State& state) {
    konta::SumatorParams p;
    p.systemId = 8;
    p.accountId = 4711;
    p.year = 2022;
    run(state, p);
}
BENCHMARK(BM_SumaKontaRok)->Unit(benchmark::kMillisecond);

void BM_SumaNajwiekszegoKontaRok(benchmark::State& state) {
    konta::SumatorParams p;
    p.systemId = 8;
    p.accountId = 1;
    p.year = 2024;
    run(state, p);
}
BENCHMARK(BM_SumaNajwiekszegoKontaRok)->Unit(benchmark::kMillisecond);

void BM_SumaWszystkieFiltry(benchmark::State& state) {
    konta::SumatorParams p;
    p.systemId = 8;
    p.accountId = 4711;
    p.year = 2022;
    p.type = "P";
    p.status = "N";
    p.liabilityId = 2;
    p.assessmentMark = "A";
    p.dateFrom = 45000;
    p.dateTo = 46000;
    p.current = "T";
    run(state, p);
}
BENCHMARK(BM_SumaWszystkieFiltry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
