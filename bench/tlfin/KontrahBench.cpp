// The contractor list with 50 000 contractors in the budget ledger's tables: the empty
// search (every contractor, number order) fills the grid of a shown "Kontrahenci" window,
// its rows painted. Target: under 1 s. The statement alone and the search of a name
// fragment are timed beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "DbSchema.h"
#include "TestDatabase.h"
#include "core/Files.h"
#include "data/ClientDataSet.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/QueryDB.h"
#include "manager/db/StreamDB.h"
#include "tlfin/TLKontrahent.h"
#include "tlfin/forms/TfmKontrahTL.h"
#include "ui/Application.h"
#include "ui/Edit.h"

namespace {

constexpr int kContractors = 50000;

const char* kBlock = R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 50000) DO
  BEGIN
    INSERT INTO B_KONTRA (NR_KONTRAH, NAZWA, NAZWA_KROTKA, KOD, POCZTA, MIEJSCOWOSC, ULICA, NR_DOMU, NR_LOKALU,
                          TELEFON, FAX, NIP, TYPID, ID, BANK, KONTO_BANK)
      VALUES (:I, 'Kontrahent ' || :I || ' Sp. z o.o.', 'K' || :I, '90-' || LPAD(MOD(:I, 1000), 3, '0'), 'Łódź',
              'Miejscowość ' || MOD(:I, 300), 'ulica Długa ' || MOD(:I, 200), MOD(:I, 150), MOD(:I, 40),
              '42 ' || :I, '42 9' || :I, LPAD(:I, 10, '7'), 1, 'ID' || :I, 'Bank ' || MOD(:I, 20),
              '11 1020 0000 ' || :I);
    IF (MOD(:I, 5) = 0) THEN INSERT INTO B_GRKH VALUES (:I, 'G1');
    I = I + 1;
  END
END
)";

struct Budget {
    Budget() {
        const auto t0 = std::chrono::steady_clock::now();
        db = std::make_unique<TestDatabase>();
        buildSchema(*db);
        db->runScript(std::string(VELMORA_BENCH_SOURCE_DIR) + "/tests/src/tlfin/budget_fixture.sql");
        db->exec("DELETE FROM B_GRKH");
        db->exec("DELETE FROM B_KONTRA");
        db->exec(kBlock);
        auto& m = mng::ManagerDB::instance();
        m.init(1);
        connectManagerDB(*db);
        core::SetProgramSettings("VELMORA.INI", db->folder());
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(stderr, "%d contractors made in %lld ms\n", kContractors, ms);
    }
    ~Budget() {
        auto& m = mng::ManagerDB::instance();
        while (m.useCount() > 0) m.done();
    }
    mng::ConnectionMan* connection() { return mng::ManagerDB::instance().getConnectionMan(); }
    std::unique_ptr<TestDatabase> db;
};

Budget& budget() {
    static Budget b;
    return b;
}

// The window built and shown once; each iteration is the search.
void BM_EmptySearchFillsTheGrid(benchmark::State& state) {
    tlfin::TfmKontrahTL form(nullptr, budget().connection());
    form.Show();
    int rows = 0;
    for (auto _ : state) {
        form.search();
        form.Repaint();
        ui::Application::instance().ProcessMessages();
        rows = form.kontrah().dataSet().RecordCount();
    }
    form.Hide();
    state.counters["rows"] = rows;
}

void BM_NameFragmentSearch(benchmark::State& state) {
    tlfin::TfmKontrahTL form(nullptr, budget().connection());
    form.Show();
    form.edNazwa->SetCaption("ent 4");
    int rows = 0;
    for (auto _ : state) {
        form.search();
        form.Repaint();
        ui::Application::instance().ProcessMessages();
        rows = form.kontrah().dataSet().RecordCount();
    }
    form.Hide();
    state.counters["rows"] = rows;
}

// The statement into an editable stream, without the window.
void BM_StatementAlone(benchmark::State& state) {
    mng::StreamDB rows(budget().connection()->createQuery());
    int n = 0;
    for (auto _ : state) {
        rows.openSQL(tlfin::contractorSearchSQL({}));
        n = rows.dataSet().RecordCount();
        rows.close();
    }
    state.counters["rows"] = n;
}

}  // namespace

BENCHMARK(BM_EmptySearchFillsTheGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NameFragmentSearch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StatementAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("VELMORA_SOURCE_DIR", VELMORA_BENCH_SOURCE_DIR, 0);  // the schema's update scripts
    ui::Application::Initialize(argc, argv);
    budget();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
