// The silent fill of a title: an account of 1 000 postings (500 unpaid charges over two
// years of a changing rate, 500 cost postings), 100 reminders of 1 000 positions, a main
// owner and two co-owners; every charge becomes an item with its interest (limit 1 s).
#include "DbSchema.h"
#include "ManagerLink.h"
#include "TestDatabase.h"

#include "NOMARIS/PlatformNM.h"
#include "Obligon/TYTULY/MAKERS/TytMakers.h"
#include "Obligon/TYTULY/Tytul.h"
#include "core/DateTime.h"
#include "core/Files.h"
#include "manager/Manager.h"
#include "ui/ModalHook.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string dataTekst(core::TDateTime d)
{
    int y = 0, m = 0, dd = 0;
    core::DecodeDate(d, y, m, dd);
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, dd);
    return b;
}

struct Bench {
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    size_t pozycje = 0;
    Bench()
    {
        buildSchema(db);
        for (int o : {1, 2, 3}) {
            const std::string id = std::to_string(o);
            db.exec("INSERT INTO NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA, US) VALUES (" + id +
                    ", 'P', 'N', 'Spółka " + id + "', 'Urząd Skarbowy')");
            db.exec("INSERT INTO NM_PRAWNE (ID_OSOBY, NAZWA, NAZWA_SKR) VALUES (" + id + ", 'Spółka " + id + "', 'S')");
            db.exec("INSERT INTO NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, TYP_ADRESU) VALUES (" + id + "0, " + id +
                    ", 'Kłecko', 'M')");
            db.exec("INSERT INTO OB_WL2KW (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, ID_ADRESU, STATUS) VALUES (8, 1234, " + id +
                    ", " + id + "0, '" + (o == 1 ? "G" : "I") + "')");
        }
        for (const char* s : {
                 "INSERT INTO VK_REJESTR (ID_SYSTEMU, NAZWA, ROK) VALUES (8, 'OBLIGON', 2011)",
                 "INSERT INTO VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) VALUES (8, 1234, 'A')",
                 "INSERT INTO VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) VALUES (5, 'T5', 'R', 'T', 365)",
                 "INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (5, '2000-01-01', 10.0, 'R')",
                 "INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (5, '2011-03-01', 12.0, 'R')",
                 "INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (5, '2012-02-01', 13.0, 'R')",
                 "INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI, ODSETKI_OD) "
                 "VALUES (16, 'OP', 'Opłata', 2, 5, 6.60)",
                 "INSERT INTO OB_KONTA_W (ID_SYSTEMU, ID_KONTA_W, ID_ZOBOW, ID_KONTA_K) VALUES (8, 1234, 16, 1)",
             })
            db.exec(s);
        const core::TDateTime start = core::EncodeDate(2011, 1, 10);
        for (int i = 0; i < 1000; ++i) {
            const bool koszt = i % 2 == 1;
            const std::string d = dataTekst(start + i / 2);
            db.exec("INSERT INTO OB_KSIEG (ID_KSG, ID_KONTA_K, ID_KONTA_W, ID_ZOBOW, ROK, TYP, RATA, KWOTA, DATA_KSG, "
                    "DATA_WYK, BIEZACE, STATUS, ID_SYSTEMU, OB_WYM, ID_ZOBOW_W) VALUES (" +
                    std::to_string(1000 + i) + ", 1, 1234, 16, 2011, '" + (koszt ? "K" : "P") + "', " +
                    std::to_string(i / 2 % 12 + 1) + ", " + std::to_string(koszt ? 5 : 100 + i) + ", '" + d + "', '" +
                    d + "', 'T', 'N', 8, 'R', 16)");
        }
        for (int u = 1; u <= 100; ++u) {
            db.exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS, KCZYW, DATA_WYST, DATAPOTW, "
                    "KOSZTY_NAL) VALUES ('U', 2011, " +
                    std::to_string(u) + ", 8, 1234, 'O', 'W', '" + dataTekst(start + u) + "', '" +
                    dataTekst(start + u + 5) + "', 11.60)");
            for (int p = 0; p < 10; ++p)
                db.exec("INSERT INTO OB_ZALUP (ID_ZALUP, RODZAJ, ROK, NUMER, ID_KSG, DATA_ODS, RATA, KWOTA, ODSETKI, "
                        "ID_SYSTEMU, ROK_KSG) VALUES (" +
                        std::to_string(u * 10 + p) + ", 'U', 2011, " + std::to_string(u) + ", " +
                        std::to_string(1000 + (u * 10 + p) % 1000) + ", '2011-03-15', 1, 10, 0, 8, 2011)");
        }
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerLink(m, db);
        nms::init(true);
        const std::filesystem::path folder = std::filesystem::path(db.folder()) / "tytuly";
        std::filesystem::create_directories(folder);
        core::SetProgramSettings("VELMORA.INI", folder.string());
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void BM_SilentFill1000Postings500Items(benchmark::State& state)
{
    Bench& b = bench();
    ITytulMaker* m = TytulMakerFactory::instance().get("TytMakerSilent");
    for (auto _ : state) {
        Tytul t;
        t.setId(TytulID(mng::SysID(8), 1234, 2011, core::EncodeDate(2012, 6, 1)));
        t.setDataWyst(core::EncodeDate(2012, 6, 1));
        m->make(t);
        b.pozycje = t.getItems().size();
    }
    state.counters["items"] = static_cast<double>(b.pozycje);
}

BENCHMARK(BM_SilentFill1000Postings500Items)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
    TytulMakerFactory::instance().clear();  // its dialogs go before the application
    return 0;
}
