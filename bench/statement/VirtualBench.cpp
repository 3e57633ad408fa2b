// 10 000 statement lines read with VIRTUAL=1: every line's own account looked up in
// VK_KONTA_W of a real embedded database (60 000 virtual accounts). One MT940 file of five
// statements of 2 000 entries; every other entry carries a virtual account of the table
// in its "^63SWRK" tail, the rest keep the statement's account, which is not in the table.
// The limit is 2 s a run.
#include "DbSchema.h"
#include "TestDatabase.h"

#include "ImportManager/IImport.h"
#include "ImportManager/ImportFact.h"
#include "ImportManager/Wyciag.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/VirtAccountNum.h"
#include "sql/Statement.h"
#include "sql/Transaction.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int kStatements = 5;
constexpr int kEntries = 2000;
constexpr int kAccounts = 60000;
const std::string kSort = "10901014";

// The 16-digit tail of virtual account n.
std::string tail(int n) {
    char b[17];
    std::snprintf(b, sizeof b, "38%014d", n);
    return b;
}

std::string nrb(int n) {
    const std::string body = kSort + tail(n);
    return mng::VirtAccountNum::calculateCheckDigits(body) + body;
}

struct Bench {
    TestDatabase db;
    std::string file;
    Bench() {
        buildSchema(db);
        {
            sql::Transaction tr(db.db());
            tr.start();
            sql::Statement st(db.db(), tr);
            st.prepare("insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NRB) values (8, :ID, :NRB)");
            for (int n = 1; n <= kAccounts; ++n) {
                st.setParam(0, core::Variant(n));
                st.setParam(1, core::Variant(nrb(n)));
                st.execute();
            }
            tr.commit();
        }
        const std::filesystem::path folder = db.folder();
        file = (folder / "wirtualne.sta").string();
        std::ofstream out(file, std::ios::binary);
        int k = 0;
        for (int s = 1; s <= kStatements; ++s) {
            out << ":20:WYCIAG" << s << "\r\n:25:/PL61" << kSort << "0000071219812874\r\n:28C:" << s
                << "/1\r\n:60F:C100104PLN1000,00\r\n";
            int closing = 1000;
            for (int e = 0; e < kEntries; ++e, ++k) {
                closing += 10 + e % 900;
                out << ":61:1001040104C" << 10 + e % 900 << ",00NTRFREF" << e << "//B" << s << "-" << e << "\r\n";
                out << ":86:^00PRZELEW^20OPLATA " << k << "^32FIRMA " << e << "^62UL. PROSTA " << e;
                if (k % 2 == 0)
                    out << "^63SWRKX" << tail(k % kAccounts + 1);
                else
                    out << "^6300-001 WARSZAWA";
                out << "\r\n";
            }
            out << ":62F:C100104PLN" << closing << ",00\r\n-\r\n";
        }
        out.close();
        std::ofstream((folder / "program.ini").string()) << "[WYCIAGI]\nSTA=0\nVIRTUAL=1\n";
        vxl::ImportIni::setFileName((folder / "program.ini").string());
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

void BM_TenThousandLinesVirtualOn(benchmark::State& state) {
    Bench& b = bench();
    vxl::IImport* reader = vxl::ImportFact().create(b.file);
    for (auto _ : state) {
        const vxl::Wyciag& w = reader->run(b.file);
        // Every other line found in the table, none of the rest: else the look-up failed.
        std::size_t assigned = 0;
        for (const vxl::Przelew& p : w) assigned += p.getDekret() == 'T';
        if (w.size() != kStatements * kEntries || assigned != w.size() / 2) {
            state.SkipWithError("the virtual accounts were not looked up");
            break;
        }
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(kStatements * kEntries) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["limit_s"] = 2.0;
}
BENCHMARK(BM_TenThousandLinesVirtualOn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
