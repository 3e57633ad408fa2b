// The register's searches on a city-sized register: 1 000 000 entities (900 000 natural
// persons, 100 000 legal persons, one address each) made by the project's scripts and an
// EXECUTE BLOCK; a search by the first letters of a surname, of a first name, by NIP and by
// PESEL, each built by the register's own query builder, timed to its first packet of 50
// rows. The limit is 100 ms per first packet. The search sorted by name is also measured as it
// grows (10 000 to 1 000 000 entities), on these lists and on a register whose surnames follow a
// realistic spread, with many names between "Wa" and "Wiś".
#include "DbSchema.h"
#include "TestDatabase.h"

#include "NOMARIS/Messenger.h"
#include "core/Text.h"
#include "data/Params.h"
#include "NOMARIS/NmDefs.h"
#include "NOMARIS/Podmiot.h"
#include "NOMARIS/QueriesMan.h"
#include "NOMARIS/UtilsDB.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/Predicate.h"
#include "manager/db/Query.h"
#include "manager/db/QueryDB.h"
#include "manager/db/UpdateScript.h"
#include "../Growth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const int kEntities = growth::sized(1000000, 20000);
constexpr int kPacket = 50;

// Surnames, first names and towns are taken in turn from small lists, so that a prefix
// matches a realistic share of the register (a surname about 1 in 60).
const char* kBlock = R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 1;
  DECLARE S VARCHAR(60);
  DECLARE F VARCHAR(40);
  DECLARE T VARCHAR(60);
  DECLARE NIP VARCHAR(13);
BEGIN
  WHILE (I <= 1000000) DO
  BEGIN
    S = DECODE(MOD(I, 12), 0, 'Kowalski', 1, 'Nowak', 2, 'Wiśniewski', 3, 'Wójcik', 4, 'Kowalczyk',
        5, 'Kamiński', 6, 'Lewandowski', 7, 'Zieliński', 8, 'Szymański', 9, 'Woźniak', 10, 'Dąbrowski', 'Kozłowski')
        || DECODE(MOD(I / 12, 5), 0, '', 1, 'a', 2, 'ewicz', 3, 'ski', 'owski');
    F = DECODE(MOD(I / 60, 10), 0, 'Jan', 1, 'Anna', 2, 'Piotr', 3, 'Maria', 4, 'Krzysztof', 5, 'Katarzyna',
        6, 'Andrzej', 7, 'Małgorzata', 8, 'Tomasz', 'Agnieszka');
    T = DECODE(MOD(I, 7), 0, 'Łódź', 1, 'Warszawa', 2, 'Kraków', 3, 'Gdańsk', 4, 'Poznań', 5, 'Wrocław', 'Zgierz');
    NIP = '1' || LPAD(CAST(I * 7 AS VARCHAR(9)), 9, '0');
    IF (MOD(I, 10) = 0) THEN
    BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, REGON, CHG_KOD)
        VALUES (:I, 'P', 'N', 'Przedsiębiorstwo ' || :S || ' ' || :I, :NIP, LPAD(CAST(:I AS VARCHAR(9)), 9, '0'), 'W');
      INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR)
        VALUES (:I, 'Przedsiębiorstwo ' || :S || ' ' || :I, 'P' || :I);
    END
    ELSE
    BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, CHG_KOD)
        VALUES (:I, 'F', 'T', :S || ' ' || :F, SUBSTRING(:NIP FROM 1 FOR 3) || '-' || SUBSTRING(:NIP FROM 4 FOR 3)
                || '-' || SUBSTRING(:NIP FROM 7 FOR 2) || '-' || SUBSTRING(:NIP FROM 9 FOR 2), 'W');
      INSERT INTO NM_FIZ (ID_OSOBY, PESEL, NAZWISKO, IMIE, PLEC)
        VALUES (:I, '5' || LPAD(CAST(:I * 13 AS VARCHAR(10)), 10, '0'), :S, :F, 'K');
    END
    INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU)
      VALUES (:I, :I, :T, 'Długa', CAST(MOD(:I, 200) AS VARCHAR(10)), '00-950', :T, 'M');
    I = I + 1;
  END
END
)";

// The surnames of a realistic spread: one in twelve from the list above, the others composed
// of a first letter (W, K, S, P, M, ... in about their shares of Polish surnames), a vowel, a
// middle part and an ending, some 9 000 different surnames, an eighth of them on W.
const char* kSpread = R"(
    S = CASE WHEN MOD(I, 12) = 0 THEN
          DECODE(MOD(I / 12, 6), 0, 'Kowalski', 1, 'Nowak', 2, 'Wiśniewski', 3, 'Wójcik', 4, 'Kamiński', 'Woźniak')
        ELSE
          SUBSTRING('WKSPMBWKSPMBGJLRCDTZWKSPMNBGWOŁŻ' FROM MOD(I * 7, 32) + 1 FOR 1)
          || SUBSTRING('aeiouyaeio' FROM MOD(I / 32, 10) + 1 FOR 1)
          || DECODE(MOD(I / 320, 12), 0, 'l', 1, 'ś', 2, 'sz', 3, 'n', 4, 'r', 5, 'ch', 6, 'tk', 7, 'w',
                    8, 'rz', 9, 'dz', 10, 'ł', 'm')
          || DECODE(MOD(I / 3840, 8), 0, 'ski', 1, 'ak', 2, 'ek', 3, 'icz', 4, 'owski', 5, 'czyk', 6, 'ewicz', 'niewski')
        END;)";

std::string makeBlock(int entities, bool spread) {
    std::string block = kBlock;
    // The block is written for a million entities.
    block.replace(block.find("1000000"), 7, std::to_string(entities));
    if (spread) {
        const std::size_t b = block.find("    S = DECODE");
        const std::size_t e = block.find(";", block.find("'owski')", b)) + 1;
        block.replace(b, e - b, kSpread);
    }
    return block;
}

// With VELMORA_BENCH_REGISTERS set to a folder, each register made is kept there and a later
// run takes the kept one (a hard link to its file) with the scripts added since run on it: a
// register of 5 000 000 takes some 20 minutes to make.
std::string keptFile(int entities, bool spread) {
    const char* dir = std::getenv("VELMORA_BENCH_REGISTERS");
    if (!dir || !*dir) return {};
    return (std::filesystem::path(dir) / ("nomaris-" + std::to_string(entities) + (spread ? "-spread" : "-lists") + ".fdb"))
        .string();
}

void bringUpToDate(TestDatabase& db) {
    udb::DatabaseSession session(db.db());
    const std::string version = session.getVersion(512);
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    const auto scripts = udb::pendingScripts((std::filesystem::path(src ? src : ".") / "db" / "SPT").string(), false, version);
    std::vector<std::string> done;
    if (!udb::runScripts(session, scripts, 512, done)) throw std::runtime_error("the kept register's scripts");
}

struct Register {
    explicit Register(int entities = kEntities, bool spread = false) : entities(entities) {
        namespace fs = std::filesystem;
        const auto t0 = std::chrono::steady_clock::now();
        db = std::make_unique<TestDatabase>();
        const std::string kept = keptFile(entities, spread);
        const bool reused = !kept.empty() && fs::exists(kept);
        if (reused) {
            db->db().detach();
            fs::remove(db->path());
            fs::create_hard_link(kept, db->path());
            db->db().attach(db->params());
            bringUpToDate(*db);
        } else {
            buildSchema(*db);
            db->exec(makeBlock(entities, spread));
            db->exec("SET GENERATOR GEN_ID_OSOBY TO " + std::to_string(entities));
            db->exec("SET GENERATOR GEN_ID_ADRESU TO " + std::to_string(entities));
            // Fresh index statistics, as after a restore.
            for (const char* ix : {"NM_FIZ_NAZWISKO_UP", "NM_FIZ_IMIE_UP", "NM_FIZ_PESEL", "NM_MAIN_NIP", "NM_MAIN_NAZWA_UP",
                                   "NM_MAIN_NAZWA", "NM_ADRES_MIASTO_UP"})
                db->exec(std::string("SET STATISTICS INDEX ") + ix);
            if (!kept.empty()) {
                db->db().detach();
                fs::create_directories(fs::path(kept).parent_path());
                fs::create_hard_link(db->path(), kept);
                db->db().attach(db->params());
            }
        }
        auto& m = mng::ManagerDB::instance();
        m.init(1);
        connectManagerDB(*db);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(stderr, "register of %d entities (%s) %s in %.1f s\n", entities, spread ? "spread" : "lists",
                     (reused ? "taken from " + kept : std::string("made")).c_str(), s);
    }
    ~Register() {
        auto& m = mng::ManagerDB::instance();
        while (m.useCount() > 0) m.done();
    }
    int entities;
    std::unique_ptr<TestDatabase> db;
};

// One register at a time, made again when the size or the spread changes.
Register& reg(int entities = kEntities, bool spread = false) {
    static std::unique_ptr<Register> r;
    static std::pair<int, bool> key{0, false};
    if (!r || key != std::make_pair(entities, spread)) {
        r.reset();
        r = std::make_unique<Register>(entities, spread);
        key = {entities, spread};
    }
    return *r;
}

// Opens the search and reads its first packet; the rows read. With `before`, a search sorted
// by name is built as it was before the name procedure, for the comparison: the plain joins
// with the surname's letters as a bound on the main name (NAZWA_UP STARTING WITH them, NAZWA
// not below them) and the ORDER BY sent to the server.
int firstPacket(const nms::Podmiot& criteria, int sortKind, bool before = false) {
    mng::Query q;
    nms::QueriesMan::addPodmiotConditions(q, criteria, true, before ? nms::Defines::rsBrak : sortKind);
    if (before) {
        const std::string typed = criteria.getOsobaFiz().getNazwisko().value();
        q.addWhere(new mng::ExplicitPredicate("NM_TA_GLW.NAZWA_UP STARTING WITH :OD AND NM_TA_GLW.NAZWA >= :OD"));
        q.params().FindParam("OD")->SetValue(core::Variant(core::AnsiUpperCase(typed.substr(0, typed.find_first_of("%_")))));
    }
    q.setOrderBy(nms::Defines::rodzajSortColumns(sortKind));
    auto qdb = mng::ManagerDB::instance().getConnectionMan()->createQuery();
    qdb->openQuery(q);
    int n = 0;
    for (bool ok = !qdb->isEmpty(); ok && n < kPacket; ok = qdb->next()) ++n;
    qdb->close();
    return n;
}

void run(benchmark::State& state, const nms::Messenger& m, int sortKind) {
    reg();
    const nms::Podmiot criteria(m);
    int rows = 0;
    for (auto _ : state) rows = firstPacket(criteria, sortKind);
    state.counters["rows"] = rows;
}

void BM_SurnamePrefix(benchmark::State& state) {
    nms::Messenger m('F');
    m.setNazwa("kowalcz");
    run(state, m, nms::Defines::rsBrak);
}

// The same prefix as the sorted search below, unsorted: the two side by side.
void BM_SurnamePrefixUnsorted(benchmark::State& state) {
    nms::Messenger m('F');
    m.setNazwa("wiśniewsk");
    run(state, m, nms::Defines::rsBrak);
}

void BM_SurnamePrefixSortedByName(benchmark::State& state) {
    nms::Messenger m('F');
    m.setNazwa("wiśniewsk");
    run(state, m, nms::Defines::rsNazwa);
}

void BM_SurnameAndFirstName(benchmark::State& state) {
    nms::Messenger m('F');
    m.setNazwa("woźn");
    m.setImie("małg");
    run(state, m, nms::Defines::rsBrak);
}

void BM_NameAnyKind(benchmark::State& state) {
    nms::Messenger m('N');
    m.setNazwa("przedsiębiorstwo dąb");
    run(state, m, nms::Defines::rsBrak);
}

// Numbers of entities in the middle of the register, as stored.
std::string stored(const std::string& sqlText) { return reg().db->scalar(sqlText).toString(); }

void BM_Nip(benchmark::State& state) {
    nms::Messenger m('N');
    m.setNip(stored("select NIP from NM_MAIN where ID_OSOBY = 500001"));
    run(state, m, nms::Defines::rsBrak);
}

void BM_Pesel(benchmark::State& state) {
    nms::Messenger m('F');
    m.setPesel(stored("select PESEL from NM_FIZ where ID_OSOBY = 500001"));
    run(state, m, nms::Defines::rsBrak);
}

// A surname with a PESEL sorted by name as the grid runs it: the count, then the first packet
// of the query fitted to it (one row: the plain joins, sorted by the server).
void BM_SurnameAndPeselSortedByName(benchmark::State& state) {
    nms::Messenger m('F');
    m.setNazwa("wójcik");
    m.setPesel(stored("select PESEL from NM_FIZ where ID_OSOBY = 500007"));
    const nms::Podmiot criteria(m);
    int rows = 0;
    for (auto _ : state) {
        mng::Query q;
        nms::QueriesMan::addPodmiotConditions(q, criteria, true, nms::Defines::rsNazwa);
        q.setOrderBy(nms::Defines::rodzajSortColumns(nms::Defines::rsNazwa));
        nms::QueriesMan::fitToCount(q, nms::UtilsDB(mng::ManagerDB::instance().getConnectionMan()).count(q));
        auto qdb = mng::ManagerDB::instance().getConnectionMan()->createQuery();
        qdb->openQuery(q);
        rows = 0;
        for (bool ok = !qdb->isEmpty(); ok && rows < kPacket; ok = qdb->next()) ++rows;
        qdb->close();
    }
    state.counters["rows"] = rows;
}

}  // namespace

// The sorted search by a surname's first letters as the register grows: state.range(0) the
// entities, range(1) 1 for the realistic spread, range(2) the prefix (0 "wiśniewsk", 1 "wiś",
// 2 "w"), range(3) 1 for the search as built now (the name procedure), 0 as built before.
const char* const kGrowthPrefix[] = {"wiśniewsk", "wiś", "w"};

void BM_SortedByNameGrowth(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool spread = state.range(1) != 0;
    const bool now = state.range(3) != 0;
    reg(n, spread);
    nms::Messenger m('F');
    m.setNazwa(kGrowthPrefix[state.range(2)]);
    const nms::Podmiot criteria(m);
    growth::resetPeak();
    int rows = 0;
    std::vector<double> t;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rows = firstPacket(criteria, nms::Defines::rsNazwa, !now);
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    const double median = t[t.size() / 2];
    growth::record(state, std::string(kGrowthPrefix[state.range(2)]) + (spread ? "/spread" : "/lists") + (now ? "" : "/before"),
                   n, median);
    state.counters["rows"] = rows;
    state.counters["first_packet_ms"] = median * 1000.0;
    state.counters["peak_MB"] = growth::peakMB();
}

// The sizes of a register one after the other (each made once), the two searches side by side.
void growthArgs(benchmark::internal::Benchmark* b) {
    const std::vector<int> sizes = growth::quickRun() ? std::vector<int>{500, 5000, 50000}
                                                      : std::vector<int>{10000, 100000, 1000000, 5000000};
    for (int spread : {1, 0})
        for (int n : sizes)
            for (int p : {0, 1, 2})
                for (int now : {0, 1}) b->Args({n, spread, p, now});
}

BENCHMARK(BM_SortedByNameGrowth)->Apply(growthArgs)->ArgNames({"n", "spread", "prefix", "now"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnamePrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnamePrefixUnsorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnamePrefixSortedByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnameAndFirstName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurnameAndPeselSortedByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameAnyKind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesel)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
