// The fee list opening on a register of 1 000 000 fees (250 a day, about eleven years, a
// third of them from bank statements): the controller builds its window and dialogs, reads
// the latest day's fees, and the window is shown with its rows painted. Limit 200 ms. The
// parts are timed as well: the latest day's query alone (the MAX(DATA) sub-select on the
// descending index) and the statement numbers the statement combo reads at its first
// drop-down (a scan of the whole register), and the opening with the descending index
// switched off.
#include "DbSchema.h"
#include "TestDatabase.h"

#include "PROGMAIN/T_WykazVmFRM.h"
#include "PROGMAIN/WykazVmCtrl.h"
#include "PROGMAIN/WykazVmModel.h"
#include "data/DataSet.h"
#include "manager/db/ManagerDB.h"
#include "ui/Application.h"
#include "../Growth.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const int kFees = growth::sized(1000000, 20000);

const char* kBlock = R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 1;
  DECLARE D INTEGER;
BEGIN
  WHILE (I <= 1000000) DO
  BEGIN
    D = CAST((:I - 1 - MOD(:I - 1, 250)) / 250 AS INTEGER);
    INSERT INTO VM_REJESTR (LP, DATA, DATA_DOK, NAZWA, ADRES, KWOTA, ODSETKI, DOKUMENT, NUMERDOK, ID_OPLATY, ZWROT,
                            OPIS, ID_ROZL, OPERATOR, ID_OPERATOR, NUMER_GEN, SESJA, WYCIAG)
      VALUES (:I, CAST('2017-01-02' AS DATE) + :D, CAST('2017-01-02' AS DATE) + :D,
              'Płatnik ' || MOD(:I, 5000), 'Łódź, ul. Długa ' || MOD(:I, 200), 17 + MOD(:I, 40), 0,
              DECODE(MOD(:I, 3), 0, 'B', 1, 'K', 'A'), 'D/' || :I, 1 + MOD(:I, 10), 0, 'opłata skarbowa',
              IIF(:I < 990000, 1, NULL), 'KASJER', 1, :I, 0,
              IIF(MOD(:I, 3) = 0, 'WB/' || :D, NULL));
    I = I + 1;
  END
END
)";

struct Register {
    Register()
    {
        const auto t0 = std::chrono::steady_clock::now();
        db = std::make_unique<TestDatabase>();
        buildSchema(*db);
        for (int k = 1; k <= 10; ++k)
            db->exec("insert into VM_SLOW values (" + std::to_string(k) + ", 'Rodzaj opłaty " + std::to_string(k) +
                     "', 17, 0, 0, 'K" + std::to_string(k - 1) + "')");
        // The block is written for a million fees; a quick run makes fewer.
        std::string block = kBlock;
        block.replace(block.find("1000000"), 7, std::to_string(kFees));
        block.replace(block.find("990000"), 6, std::to_string(kFees / 100 * 99));
        db->exec(block);
        db->exec("SET STATISTICS INDEX VM_REJESTR_DATA_DESC");
        auto& m = mng::ManagerDB::instance();
        m.init(1);
        connectManagerDB(*db);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(stderr, "register of %d fees made in %.1f s\n", kFees, s);
    }
    ~Register()
    {
        auto& m = mng::ManagerDB::instance();
        while (m.useCount() > 0) m.done();
    }
    std::unique_ptr<TestDatabase> db;
};

Register& reg()
{
    static Register r;
    return r;
}

void BM_FeeListOpensOnTheLatestDay(benchmark::State& state)
{
    reg();
    int rows = 0;
    for (auto _ : state) {
        WykazVmCtrl c;
        c.prepare();
        c.form().Show();
        c.form().Repaint();
        ui::Application::instance().ProcessMessages();
        rows = c.model().fees().RecordCount();
        c.form().Hide();
    }
    state.counters["rows"] = rows;
}

void BM_LatestDayQuery(benchmark::State& state)
{
    reg();
    WykazVmModel m;
    int rows = 0;
    for (auto _ : state) rows = m.lastDay().RecordCount();
    state.counters["rows"] = rows;
}

void BM_StatementNumbers(benchmark::State& state)
{
    reg();
    WykazVmModel m;
    int rows = 0;
    for (auto _ : state) rows = m.statements().RecordCount();
    state.counters["rows"] = rows;
}

// The same opening with the descending index switched off: MAX(DATA) then reads the table.
void BM_FeeListOpensWithoutTheDescendingIndex(benchmark::State& state)
{
    reg().db->exec("ALTER INDEX VM_REJESTR_DATA_DESC INACTIVE");
    BM_FeeListOpensOnTheLatestDay(state);
    reg().db->exec("ALTER INDEX VM_REJESTR_DATA_DESC ACTIVE");
}

}  // namespace

BENCHMARK(BM_FeeListOpensOnTheLatestDay)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LatestDayQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementNumbers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FeeListOpensWithoutTheDescendingIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application::Initialize(argc, argv);
    // The first opening also parses the form descriptions.
    {
        reg();
        const auto t0 = std::chrono::steady_clock::now();
        WykazVmCtrl c;
        c.prepare();
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("first opening of the fee list (descriptions parsed): %.1f ms\n", ms);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
