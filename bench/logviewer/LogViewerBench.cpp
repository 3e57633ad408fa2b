// The change-log viewer's search over 1 000 000 LZ_LOG rows: the query its filters give,
// opened on a stream that fetches the first page (what the viewer shows at once), against
// the same query fetched whole. Limit: the first page in under 200 ms.
#include "DbSchema.h"
#include "TestDatabase.h"

#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/StreamDB.h"
#include "manager/logExt/LogFilter.h"
#include "../Growth.h"

#include <benchmark/benchmark.h>

namespace {

const int kRows = growth::sized(1000000, 20000);
constexpr int kPacket = 100;  // the viewer's page

struct Bench {
    TestDatabase db;
    Bench() {
        buildSchema(db);
        db.exec("insert into OP_OPER (KOD_OPER, NAZWA, STATUS) values (10, 'ANNA', 'A')");
        // Nine rows in ten for the stamp-duty system, the rest the administration's
        // connection log; one entry a minute from 2020 on.
        db.exec("execute block as declare i integer = 0; begin "
                "while (i < " + std::to_string(kRows) + ") do begin "
                "insert into LZ_LOG (DATA, KOD_OPERATORA, ID_DANYCH, OPIS, ID_SYSTEMU, KOD_OPERACJI) values ("
                "cast('2020-01-01' as timestamp) + :i / 1440.0, 10, mod(:i, 5000), 'Wpis numer ' || :i, "
                "iif(mod(:i, 10) = 0, 1, 512), iif(mod(:i, 10) = 0, 11, iif(mod(:i, 2) = 0, 3, 25))); "
                "i = i + 1; end end");
        db.exec("set statistics index LZ_LOG_DATA_OPER");
        auto& m = mng::ManagerDB::instance();
        m.init(1);
        connectManagerDB(db);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

mng::Query viewerQuery() {
    mng::log::LogSearch s;  // nothing filtered: the running system's entries, newest first
    s.frame.reset(mng::log::otherSystemFilter(512, {{}, 2}, {{}, 5}));
    return mng::log::buildLogQuery(s, mng::ManagerDB::instance().getConnectionMan());
}

void BM_ViewerFirstPage(benchmark::State& state) {
    bench();
    const mng::Query q = viewerQuery();
    for (auto _ : state) {
        auto stream = mng::ManagerDB::instance().getConnectionMan()->createStream();
        stream->openQuery(q, kPacket);
        if (stream->isEmpty()) state.SkipWithError("no rows");
        stream->close();
    }
}

void BM_ViewerWholeResult(benchmark::State& state) {
    bench();
    const mng::Query q = viewerQuery();
    for (auto _ : state) {
        auto stream = mng::ManagerDB::instance().getConnectionMan()->createStream();
        stream->openQuery(q, -1);
        stream->close();
    }
}

}  // namespace

BENCHMARK(BM_ViewerFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewerWholeResult)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_MAIN();
