// The transfer tool's data layer at the size of a town register: 20 000 entities (natural
// persons, legal persons and couples with two spouses each, one address each) made in a
// source database by an EXECUTE BLOCK; every entity is read with its details (and spouses)
// by the register's loader and written as a new entity into an empty target by the saver,
// committing every 1 000 entities. Reported per entity and for 100 000.
#include "DbSchema.h"
#include "TestDatabase.h"

#include "NOMARIS/LoaderNM.h"
#include "NOMARIS/Podmiot.h"
#include "manager/config/ConnectionInfo.h"
#include "manager/db/ConnectionMan.h"
#include "manager/db/ManagerDB.h"
#include "manager/db/TransactionDB.h"
#include "transfer/SaverNM.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kMade = 20000;
// TRANSFER_BENCH_ENTITIES moves fewer (for profiling).
const int kEntities = std::getenv("TRANSFER_BENCH_ENTITIES") ? std::atoi(std::getenv("TRANSFER_BENCH_ENTITIES")) : kMade;

// Every fifth entity is a couple of the two natural persons before it; every fifth from the
// fourth a legal person.
const char* kBlock = R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 20000) DO
  BEGIN
    IF (MOD(I, 5) = 0) THEN
    BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, CHG_KOD) VALUES (:I, 'M', 'N', 'Małżeństwo ' || :I, 'W');
      INSERT INTO NM_MALZ (ID_OSOBY, NAZWA, ID_OSOBY_X, ID_OSOBY_Y) VALUES (:I, 'Małżeństwo ' || :I, :I - 4, :I - 3);
    END
    ELSE IF (MOD(I, 5) = 4) THEN
    BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, NIP, CHG_KOD)
        VALUES (:I, 'P', 'N', 'Spółka ' || :I, '1' || LPAD(CAST(:I AS VARCHAR(9)), 9, '0'), 'W');
      INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (:I, 'Spółka ' || :I, 'S' || :I);
    END
    ELSE
    BEGIN
      INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, CHG_KOD) VALUES (:I, 'F', 'T', 'Woźniak Jan ' || :I, 'W');
      INSERT INTO NM_FIZ (ID_OSOBY, PESEL, NAZWISKO, IMIE, PLEC)
        VALUES (:I, LPAD(CAST(:I AS VARCHAR(11)), 11, '0'), 'Woźniak', 'Jan', 'M');
    END
    INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, POCZTA, TYP_ADRESU)
      VALUES (:I, :I, 'Łódź', 'Piotrkowska', CAST(:I AS VARCHAR(10)), '90-001', 'Łódź', 'M');
    I = I + 1;
  END
END
)";

void BM_LoadAndSave(benchmark::State& state) {
    TestDatabase source, target;
    buildSchema(source);
    buildSchema(target);
    source.exec(kBlock);
    auto& m = mng::ManagerDB::instance();
    m.init(1);
    connectManagerDB(target);
    mng::ConnectionMan src(1);
    src.connectTo(testLink(source));
    for (auto _ : state) {
        nms::LoaderNM loader(src, nullptr, true);
        auto tx = m.getConnectionMan()->createTransaction();
        nms::SaverNM saver(*m.getConnectionMan(), tx.get());
        tx->startTransaction();
        for (int i = 1; i <= kEntities; ++i) {
            nms::Podmiot p = loader.load(mng::PodmiotID(i, i), false);
            p.getOsoba().setId(OsobaID());
            p.getAdres().setId(AdresID());
            saver.save(p);
            if (i % 1000 == 0) {
                tx->commit();
                tx->startTransaction();
            }
        }
        tx->commit();
    }
    state.counters["us_per_entity"] = benchmark::Counter(double(kEntities), benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
    state.counters["entities"] = kEntities;
    src.disconnect();
    while (m.useCount() > 0) m.done();
}

}  // namespace

BENCHMARK(BM_LoadAndSave)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
