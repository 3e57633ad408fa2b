// The arrears pane of the title dialogs: 500 items, each with its interest over two years
// of a changing rate, and their reminder and title states out of an account of 1 000
// postings whose reminders hold 1 000 positions (limit 0.5 s).
#include "DbSchema.h"
#include "ManagerLink.h"
#include "TestDatabase.h"

#include "Obligon/TYTULY/GUI/TWYKZALTYT.h"
#include "core/DateTime.h"
#include "manager/Manager.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"
#include "ui/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kPozycje = 500;
constexpr int kKsiegowania = 1000;
constexpr int kUpomnienia = 100;  // ten positions each

struct Bench {
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    TestDatabase db;
    Tytul tytul;
    std::unique_ptr<ui::Form> okno;
    TWYKZALTYT* ramka = nullptr;
    Bench()
    {
        buildSchema(db);
        db.exec("INSERT INTO VK_SLW_ODSETEK (KOD, NAZWA, SKALA, ROK_ST, ROK_DLG) VALUES (71, 'Roczna', 'R', 'N', 365)");
        for (const char* s : {"'2009-01-01', 13", "'2010-01-01', 11", "'2010-07-01', 10", "'2011-01-01', 12"})
            db.exec(std::string("INSERT INTO VK_STOPY_PROC (KOD, DATA, PROCENT, SKALA) VALUES (71, ") + s + ", 'R')");
        db.exec("INSERT INTO VK_ZOBOW (ID_ZOBOW, NAZWA, PELNANAZWA, ZAOKR, ODSETKI_OD, ODSETKI) "
                "VALUES (12, 'PN', 'Podatek od nieruchomości', 0, 6.60, 71)");
        for (int u = 1; u <= kUpomnienia; ++u) {
            const std::string n = std::to_string(u);
            db.exec("INSERT INTO OB_REJUP (RODZAJ, ROK, NUMER, ID, ID_KONTA, STATUS) VALUES ('U', 2011, " + n +
                    ", 8, 1234, '" + (u % 3 == 0 ? "A" : "O") + "')");
        }
        for (int k = 1; k <= kKsiegowania; ++k) {
            const std::string n = std::to_string(k);
            db.exec("INSERT INTO OB_ZALUP (ID_ZALUP, RODZAJ, ROK, NUMER, ID_KSG, DATA_ODS, RATA, KWOTA, ODSETKI, "
                    "ID_SYSTEMU, ROK_KSG) VALUES (" + n + ", 'U', 2011, " + std::to_string((k - 1) / 10 + 1) + ", " + n +
                    ", '2011-01-01', 1, 100, 0, 8, 2011)");
        }
        db.exec("INSERT INTO OB_TYTWYK (ID_SYSTEMU, ID_KONTA_W, NUMER, ROK, STATUS) VALUES (8, 1234, 1, 2010, 'W')");
        for (int k = 1; k <= kKsiegowania; k += 4)
            db.exec("INSERT INTO OB_TYT2KSIEG (ID_KSG, ROK_KSG, NUMER, ROK_TYT, ID_SYSTEMU, ID_KONTA_W) VALUES (" +
                    std::to_string(k) + ", 2011, 1, 2010, 8, 1234)");
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerLink(m, db);

        tytul.setId(TytulID(mng::SysID(8), 1234, 2011, core::EncodeDate(2011, 6, 30)));
        tytul.setDataWyst(core::EncodeDate(2011, 6, 30));
        for (int i = 1; i <= kPozycje; ++i) {
            TytulItem p;
            p.setIdZobow(12);
            p.setDataOds(core::IncDay(core::EncodeDate(2009, 6, 1), i));
            p.setRata(1);
            p.setKwota(core::Currency::fromRaw((10000 + i * 37) * 100LL));
            p.setTyp(i % 2 ? 'S' : 'N');
            p.setRok(2011);
            p.setIdKsg(i * 2);
            p.setRokObr(2011);
            p.setOldIdKsg(i * 2 - 1);
            tytul.addItem(p);
        }
        okno = std::make_unique<ui::Form>();
        ramka = new TWYKZALTYT(okno.get());
        ramka->PlaceInto(okno.get());
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void BM_ArrearsFrame500Items1000ReminderPositions(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) b.ramka->readTytul(b.tytul);
    state.counters["rows"] = b.ramka->cdsZal.RecordCount();
    state.counters["interest_zl"] = b.ramka->getSumaOdsetek().toDouble();
}

BENCHMARK(BM_ArrearsFrame500Items1000ReminderPositions)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
