// The editable stream against the driver alone, on the same rows of one embedded
// database: open 100 000 rows and walk them; append 10 000 rows and write them back.
#include "DbSchema.h"
#include "TestDatabase.h"

#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/StreamDB.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 100000;
constexpr int kAppended = 10000;

std::string nameOf(int i) { return "Płatnik nr " + std::to_string(i); }

// One database for every benchmark, with the rows to read and the connection of ManagerDB.
struct Bench {
    TestDatabase db;
    Bench() {
        buildSchema(db);
        db.exec("CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), KWOTA NUMERIC(15,2), "
                "DATA DATE, STATUS CHAR(1))");
        for (const char* t : {"BENCH_DRV", "BENCH_NEW"})
            db.exec(std::string("CREATE TABLE ") + t +
                    " (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), KWOTA NUMERIC(15,2), DATA DATE, STATUS CHAR(1))");
        sql::Transaction tr(db.db());
        tr.start();
        sql::Statement st(db.db(), tr);
        st.prepare("INSERT INTO BENCH (ID, NAZWA, KWOTA, DATA, STATUS) VALUES (:ID, :NAZWA, :KWOTA, :DATA, 'A')");
        const double day = core::EncodeDate(2024, 1, 1);
        for (int i = 0; i < kRows; ++i) {
            st.setParam(std::size_t{0}, core::Variant(i));
            st.setParam(std::size_t{1}, core::Variant(nameOf(i)));
            st.setParam(std::size_t{2}, core::Variant(core::Currency::fromRaw(int64_t{i} * 100 + 1234500)));
            st.setParam(std::size_t{3}, core::Variant::fromDateTime(day + i % 365));
            st.execute();
        }
        tr.commit();
        auto& m = mng::ManagerDB::instance();
        m.init(1);
        connectManagerDB(db);
    }
    ~Bench() { mng::ManagerDB::instance().done(); }
    // Empties a table and sweeps the deleted rows, so that every round inserts into the
    // same clean table.
    void clear(const std::string& table) {
        db.exec("DELETE FROM " + table);
        sql::Transaction tr(db.db());
        tr.start();
        sql::Statement st(db.db(), tr);
        st.prepare("SELECT COUNT(*) FROM " + table);
        st.open();
        st.fetch();
        st.close();
        tr.commit();
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_DriverWalk(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        sql::Transaction tr(b.db.db());
        tr.start();
        sql::Statement st(b.db.db(), tr);
        st.prepare("SELECT * FROM BENCH");
        st.open();
        int64_t n = 0;
        while (st.fetch()) {
            for (std::size_t c = 0; c < st.columnCount(); ++c) benchmark::DoNotOptimize(st.value(c));
            ++n;
        }
        st.close();
        tr.commit();
        if (n != kRows) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StreamWalk(benchmark::State& state) {
    bench();
    for (auto _ : state) {
        mng::StreamDB s;
        s.openSQL("SELECT * FROM BENCH");
        data::ClientDataSet& ds = s.dataSet();
        const int fields = ds.FieldCount();
        int64_t n = 0;
        for (s.first(); !s.isEof(); s.next()) {
            for (int c = 0; c < fields; ++c) benchmark::DoNotOptimize(ds.Fields(c).Value());
            ++n;
        }
        s.close();
        if (n != kRows) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DriverInsert10k(benchmark::State& state) {
    Bench& b = bench();
    const double day = core::EncodeDate(2024, 1, 1);
    for (auto _ : state) {
        sql::Transaction tr(b.db.db());
        tr.start();
        sql::Statement st(b.db.db(), tr);
        st.prepare("INSERT INTO BENCH_DRV (ID, NAZWA, KWOTA, DATA, STATUS) VALUES (:ID, :NAZWA, :KWOTA, :DATA, 'A')");
        for (int i = 0; i < kAppended; ++i) {
            st.setParam(std::size_t{0}, core::Variant(i));
            st.setParam(std::size_t{1}, core::Variant(nameOf(i)));
            st.setParam(std::size_t{2}, core::Variant(core::Currency::fromRaw(int64_t{i} * 100)));
            st.setParam(std::size_t{3}, core::Variant::fromDateTime(day + i % 365));
            st.execute();
        }
        tr.commit();
        state.PauseTiming();
        b.clear("BENCH_DRV");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAppended);
}

void appendRows(mng::StreamDB& s) {
    const double day = core::EncodeDate(2024, 1, 1);
    data::Field& id = s.fieldByName("ID");
    data::Field& name = s.fieldByName("NAZWA");
    data::Field& amount = s.fieldByName("KWOTA");
    data::Field& date = s.fieldByName("DATA");
    data::Field& status = s.fieldByName("STATUS");
    for (int i = 0; i < kAppended; ++i) {
        s.append();
        id.SetAsInteger(i);
        name.SetAsString(nameOf(i));
        amount.SetAsCurrency(core::Currency::fromRaw(int64_t{i} * 100));
        date.SetAsDateTime(day + i % 365);
        status.SetAsString("A");
        s.post();
    }
}

// The in-memory part alone: 10 000 rows appended and posted, then dropped.
void BM_StreamAppendOnly10k(benchmark::State& state) {
    bench();
    for (auto _ : state) {
        mng::StreamDB s;
        s.openSQL("SELECT * FROM BENCH_NEW");
        appendRows(s);
        s.cancelUpdates();
        s.close();
    }
    state.SetItemsProcessed(state.iterations() * kAppended);
}

void BM_StreamAppendApply10k(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        mng::StreamDB s;
        s.openSQL("SELECT * FROM BENCH_NEW");
        appendRows(s);
        s.applyUpdates();
        s.close();
        state.PauseTiming();
        b.clear("BENCH_NEW");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAppended);
}

}  // namespace

BENCHMARK(BM_DriverWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DriverInsert10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamAppendOnly10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamAppendApply10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
