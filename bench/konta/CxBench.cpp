// Three receipts written as rows of the cash desk's CX_OPERACJE, which already holds 100 000
// rows, each with the mark of its payment's postings, in an embedded database built by the
// project's scripts: the link made and initialised, then the three rows (limit 0.2 s). CI's
// quick run: 10 000 rows, three runs.
#include "../Growth.h"
#include "DbSchema.h"
#include "ManagerLink.h"
#include "TestDatabase.h"

#include "core/DateTime.h"
#include "core/Files.h"
#include "konta/KWITY/Ob2CxIBX.h"
#include "konta/SLREJESTRDC/SlRejestr.h"
#include "manager/Manager.h"
#include "manager/config/VKException.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <string>

namespace {

const int kRows = growth::sized(100000, 10000);

struct Bench {
    TestDatabase db;
    Bench()
    {
        buildSchema(db);
        core::SetProgramSettings("VELMORA.INI", db.folder());
        db.exec("insert into VK_REJESTR (ID_SYSTEMU, NAZWA, ROK) values (8, 'OBLIGON', 2026)");
        db.exec("CREATE TABLE CX_OPERACJE (IDOPER INTEGER NOT NULL PRIMARY KEY, KOD_RODZ INTEGER, PRZ_ROZ CHAR(1), "
                "KWOTA NUMERIC(15,2), ODSETKI NUMERIC(15,2), KOSZTY NUMERIC(15,2), STATUS CHAR(1), "
                "DATA_CZAS TIMESTAMP, KOD_KWITU VARCHAR(10), NR_KWITU INTEGER, RATA VARCHAR(80), NR_EW VARCHAR(30), "
                "OPERATOR INTEGER, OPERATOR_ZEWN INTEGER, NAZWA VARCHAR(200), ADRES VARCHAR(200), NIP VARCHAR(20), "
                "DATA DATE, NUMER INTEGER, NOTES VARCHAR(200), FORMA_WPLAT CHAR(1), NR_KSG INTEGER, "
                "ID_SYSTEMU INTEGER, ID_KONTA_W VARCHAR(20), ID_KSG INTEGER, ROK_KSG INTEGER)");
        db.runSql(std::string(R"(SET TERM ^;
EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
BEGIN
  WHILE (i <= )" + std::to_string(kRows) + R"() DO BEGIN
    INSERT INTO CX_OPERACJE (IDOPER, KOD_RODZ, PRZ_ROZ, KWOTA, STATUS, NAZWA, NR_KSG, ID_SYSTEMU, ID_KONTA_W)
      VALUES (:i, 7, 'R', 12.50, 'A', 'Płatnik ' || :i, :i, 8, :i);
    INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, KWOTA, ID_SYSTEMU, NUMER_WPL, STATUS)
      VALUES (:i, 1, MOD(:i, 5000) + 1, 16, 2026, 'W', 10, 8, :i, 'N');
    i = i + 1;
  END
END^
SET TERM ;^
)"));
        db.exec("insert into CX_SLOW_RODZ (KOD_RODZ, NAZWA, DOS_RODZ) values (7, 'Podatek', 16)");
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerLink(m, db);
        m.setErrorDialog([](const mng::VKException::Info& info, const std::string*, const std::string*) {
            std::fprintf(stderr, "%s\n", info.getDescription().c_str());
        });
        fkdict::SlRejestr::zwolnij();
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

kwity::TKwity trzy()
{
    kwity::TKwity k;
    k.NazwaPlatnika = "Żaneta Łęcka";
    k.AdresPlatnika = "Łódź";
    for (int nr : {12, 13, 14}) {
        kwity::TKwitKey key;
        key.Kod = "K103";
        key.Nr = nr;
        kwity::TKwit& kw = k.Kwit(key);
        kw.Nr = nr;
        kw.IdKontaW = nr + 1;   // the account of payment nr in the table
        kw.IdSystemu = 8;
        kw.DataKsg = core::EncodeDate(2026, 3, 2);
        kwity::TKwitPos p;
        p.IdZobow = 16;
        p.Rodzaj.assign(1, 'R');
        p.NrRaty.assign(1, '2');
        p.KwotaP = core::Currency::fromRaw(125000);
        kw.push_back(p);
    }
    return k;
}

void BM_CxOperacje3(benchmark::State& state)
{
    Bench& b = bench();
    const kwity::TKwity k = trzy();
    for (auto _ : state) {
        kwity::Ob2CxIBX link;
        link.setPause([](int) {});
        link.init();
        link.insKwity2Kol(k);
    }
    // What the runs wrote: three rows each, and the three payments' postings marked.
    state.counters["rows_added"] = b.db.scalar("select count(*) from CX_OPERACJE").toInt() - kRows;
    state.counters["postings_marked"] = b.db.scalar("select count(*) from OB_KSIEG where KASA = 'P'").toInt();
}
BENCHMARK(BM_CxOperacje3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(growth::quickRun() ? 3 : 20);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform's application object: it lives as long as the program, so no window
    // left for the exit outlives it.
    ui::Application::Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
