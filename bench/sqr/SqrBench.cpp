// The HTML report over 100 000 rows with two group levels and two summed columns on the
// embedded database: fetch, sort, group rows and write the page (limit 3 s).
#include "DbSchema.h"
#include "TestDatabase.h"

#include "core/Currency.h"
#include "core/Files.h"
#include "manager/db/ManagerDB.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"
#include "sqr/T_SQRraps.h"
#include "ui/Application.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kRows = 100000;

struct Bench {
    TestDatabase db;
    std::string folder;
    Bench() {
        buildSchema(db);
        db.exec("CREATE TABLE SQR_BENCH (ID INTEGER NOT NULL PRIMARY KEY, GMINA VARCHAR(20), RODZAJ VARCHAR(20), "
                "NAZWA VARCHAR(40), KWOTA NUMERIC(15,2), ODSETKI NUMERIC(15,2))");
        sql::Transaction tr(db.db());
        tr.start();
        sql::Statement st(db.db(), tr);
        st.prepare("INSERT INTO SQR_BENCH VALUES (:ID, :G, :R, :N, :K, :O)");
        for (int i = 0; i < kRows; ++i) {
            st.setParam(std::size_t{0}, core::Variant(i));
            st.setParam(std::size_t{1}, core::Variant("Gmina " + std::to_string(i % 10)));
            st.setParam(std::size_t{2}, core::Variant("Rodzaj " + std::to_string(i % 7)));
            st.setParam(std::size_t{3}, core::Variant("Płatnik & syn nr " + std::to_string(i)));
            st.setParam(std::size_t{4}, core::Variant(core::Currency::fromRaw(int64_t{i} * 100 + 1234500)));
            st.setParam(std::size_t{5}, core::Variant(core::Currency::fromRaw(int64_t{i % 1000} * 100)));
            st.execute();
        }
        tr.commit();
        mng::ManagerDB::instance().init(1);
        connectManagerDB(db);
        folder = db.folder() + "/out/";
        core::ForceDirectories(folder);
    }
    ~Bench() { mng::ManagerDB::instance().done(); }
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_HtmlReport100k(benchmark::State& state) {
    Bench& b = bench();
    sqr::SQRScript s;
    s.setHeader("Zestawienie należności");
    s.setSqlText(" SELECT GMINA, RODZAJ, NAZWA, KWOTA, ODSETKI FROM SQR_BENCH");
    s.setIndexFields("GMINA;RODZAJ");
    s.groupFields() = core::StringList({"GMINA=0", "RODZAJ=0"});
    s.sumFields() = core::StringList({"KWOTA=0", "ODSETKI=0"});
    s.displayFormats() = core::StringList({"KWOTA=# ##0.00", "ODSETKI=0.00"});
    s.setOrdinal(true, 6);
    for (auto _ : state) {
        std::string path = sqr::createSQRraps(0)->run(s, b.folder);
        state.counters["MB"] = double(core::FileSize(path)) / 1e6;
    }
}
BENCHMARK(BM_HtmlReport100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    ui::Application::Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
