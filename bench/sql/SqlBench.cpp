// Inserting and reading 100 000 rows through the driver, against the same work done by
// isql-fb (the engine's own tool) from a script on the same kind of embedded database, and
// the inserts beside the engine's own PSQL loop making the same rows.
#include "TestDatabase.h"
#include "../Median.h"

#include "core/Currency.h"
#include "core/DateTime.h"
#include "sql/BatchStatement.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "../Growth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

const int kRows = growth::sized(100000, 10000);
const char* kTable =
    "CREATE TABLE BENCH (ID INTEGER NOT NULL, NAZWA VARCHAR(40), KWOTA NUMERIC(15,2), DATA DATE, STATUS CHAR(1))";

std::string nameOf(int i) { return "Płatnik nr " + std::to_string(i); }

const char* const kInsert =
    "INSERT INTO BENCH (ID, NAZWA, KWOTA, DATA, STATUS) VALUES (:ID, :NAZWA, :KWOTA, :DATA, :STATUS)";

// The rows through a statement of the driver: one call per row (sql::Statement) or one per
// batch (sql::BatchStatement, 25 rows in one EXECUTE BLOCK).
template <class S> void insertRowsWith(TestDatabase& t, int rows)
{
    sql::Transaction tr(t.db());
    tr.start();
    S st(t.db(), tr);
    st.prepare(kInsert);
    const double day = core::EncodeDate(2024, 1, 1);
    st.setParam("STATUS", core::Variant("A"));
    for (int i = 0; i < rows; ++i) {
        st.setParam(std::size_t{0}, core::Variant(i));
        st.setParam(std::size_t{1}, core::Variant(nameOf(i)));
        st.setParam(std::size_t{2}, core::Variant(core::Currency::fromRaw(int64_t{i} * 100 + 1234500)));
        st.setParam(std::size_t{3}, core::Variant::fromDateTime(day + i % 365));
        if constexpr (std::is_same_v<S, sql::BatchStatement>)
            st.add();
        else
            st.execute();
    }
    if constexpr (std::is_same_v<S, sql::BatchStatement>)
        st.flush();
    tr.commit();
}

void insertRows(TestDatabase& t) { insertRowsWith<sql::Statement>(t, kRows); }

// The engine alone: the rows made by a PSQL loop inside the server, no client round trips.
void insertLoop(TestDatabase& t, int rows)
{
    t.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(rows) + ") DO BEGIN "
           "INSERT INTO BENCH (ID, NAZWA, KWOTA, DATA, STATUS) VALUES (:I, 'Płatnik nr ' || :I, "
           "123.45 + :I, CAST('2024-01-01' AS DATE) + MOD(:I, 365), 'A'); I = I + 1; END END");
}

// One iteration times the three ways one after the other, each into a fresh table, in
// turns: the PSQL loop, the driver one row a call, the driver in batches; at 1 000, 10 000
// and 100 000 rows, with the growth of the batches' time. The ratios are the medians of each
// iteration's own, so a burst of other work on the machine during one iteration does not
// move them.
void BM_InsertBesideLoop(benchmark::State& state)
{
    const int rows = int(state.range(0));
    double loop = 0, row = 0, batch = 0;
    std::vector<double> rowRatios, batchRatios, batches;
    growth::resetPeak();
    auto timed = [rows](void (*work)(TestDatabase&, int)) {
        auto t = std::make_unique<TestDatabase>();
        t->exec(kTable);
        const auto start = std::chrono::steady_clock::now();
        work(*t, rows);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        t.reset();
        return s;
    };
    for (auto _ : state) {
        const double l = timed(insertLoop);
        const double r = timed(insertRowsWith<sql::Statement>);
        const double b = timed(insertRowsWith<sql::BatchStatement>);
        loop += l;
        row += r;
        batch += b;
        rowRatios.push_back(r / l);
        batchRatios.push_back(b / l);
        batches.push_back(b);
        state.SetIterationTime(b);
    }
    growth::record(state, "batched inserts", rows, medianOf(batches));
    state.counters["peak_MB"] = growth::peakMB();
    const double n = static_cast<double>(state.iterations());
    state.counters["loop_ms"] = loop / n * 1000;
    state.counters["row_ms"] = row / n * 1000;
    state.counters["batch_ms"] = batch / n * 1000;
    state.counters["row_ratio"] = medianOf(rowRatios);
    state.counters["batch_ratio"] = medianOf(batchRatios);
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_DriverRead(benchmark::State& state)
{
    TestDatabase t;
    t.exec(kTable);
    insertRows(t);
    int64_t sum = 0;
    for (auto _ : state) {
        sql::Transaction tr(t.db());
        tr.start();
        sql::Statement st(t.db(), tr);
        st.prepare("SELECT ID, NAZWA, KWOTA, DATA, STATUS FROM BENCH");
        st.open();
        int rows = 0;
        while (st.fetch()) {
            sum += st.value(std::size_t{0}).toInt();
            sum += static_cast<int64_t>(st.value(std::size_t{1}).toString().size());
            sum += st.value(std::size_t{2}).toCurrency().raw();
            sum += static_cast<int64_t>(st.value(std::size_t{3}).toDateTime());
            sum += static_cast<int64_t>(st.value(std::size_t{4}).toString().size());
            ++rows;
        }
        tr.commit();
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// ---- isql-fb

double runIsql(const std::string& db, const std::string& script)
{
    const std::string cmd = "isql-fb -q -user SYSDBA -ch WIN1250 -i '" + script + "' '" + db + "' > /dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const auto end = std::chrono::steady_clock::now();
    if (rc != 0)
        return -1;
    return std::chrono::duration<double>(end - start).count();
}

// The same rows as literal INSERT statements in one transaction, as a script would hold them.
std::string writeInsertScript(const std::string& folder)
{
    const std::string path = folder + "/insert.sql";
    std::ofstream f(path, std::ios::binary);
    f << "SET AUTODDL OFF;\n";
    char line[256];
    for (int i = 0; i < kRows; ++i) {
        int y, m, d;
        core::DecodeDate(core::EncodeDate(2024, 1, 1) + i % 365, y, m, d);
        const std::string name = "P\xB3" "atnik nr " + std::to_string(i);  // Windows-1250, as isql sends it
        const int64_t raw = int64_t{i} * 100 + 1234500;
        std::snprintf(line, sizeof line,
                      "INSERT INTO BENCH (ID, NAZWA, KWOTA, DATA, STATUS) VALUES (%d, '%s', %lld.%02lld, '%04d-%02d-%02d', 'A');\n",
                      i, name.c_str(), static_cast<long long>(raw / 10000), static_cast<long long>(raw % 10000 / 100), y, m, d);
        f << line;
    }
    f << "COMMIT;\n";
    return path;
}

std::string writeScript(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// isql's own start-up and attachment, taken off its figures.
double isqlStartup(TestDatabase& t)
{
    const std::string s = writeScript(t.folder(), "empty.sql", "SELECT 1 FROM RDB$DATABASE;\n");
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, runIsql(t.path(), s));
    return best;
}

void BM_IsqlInsert(benchmark::State& state)
{
    for (auto _ : state) {
        TestDatabase t;
        t.exec(kTable);
        t.db().detach();  // the embedded engine lets one process at a time open the file
        const double startup = isqlStartup(t);
        const double secs = runIsql(t.path(), writeInsertScript(t.folder()));
        if (secs < 0) {
            state.SkipWithError("isql-fb failed");
            break;
        }
        state.SetIterationTime(secs - startup);
        t.db().attach(t.params());
        sql::Transaction tr(t.db());
        tr.start();
        sql::Statement st(t.db(), tr);
        st.prepare("SELECT COUNT(*) FROM BENCH");
        st.execute();
        if (st.value(std::size_t{0}).toInt() != kRows)
            state.SkipWithError("isql-fb inserted a wrong number of rows");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_IsqlRead(benchmark::State& state)
{
    TestDatabase t;
    t.exec(kTable);
    insertRows(t);
    t.db().detach();
    const double startup = isqlStartup(t);
    const std::string script =
        writeScript(t.folder(), "read.sql", "SELECT ID, NAZWA, KWOTA, DATA, STATUS FROM BENCH;\n");
    for (auto _ : state) {
        const double secs = runIsql(t.path(), script);
        if (secs < 0) {
            state.SkipWithError("isql-fb failed");
            break;
        }
        state.SetIterationTime(secs - startup);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_InsertBesideLoop)
    ->Arg(1000)
    ->Arg(10000)
    ->Apply([](benchmark::internal::Benchmark* b) {
        if (!growth::quickRun())
            b->Arg(100000);
    })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(growth::sized(9, 1))
    ->UseManualTime();
BENCHMARK(BM_IsqlInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_DriverRead)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_IsqlRead)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

BENCHMARK_MAIN();
