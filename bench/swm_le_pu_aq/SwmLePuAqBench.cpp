// The leases, perpetual usufruct and water billing over 100 000 accounts each: a keypad step
// and a typed id opened (limit 50 ms), the person search loaded into its list with the first
// rows drawn (limit 1 s), and the lease and usufruct previews loaded and drawn (limit 1 s).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DbSchema.h"
#include "ManagerLink.h"
#include "NOMARIS/PlatformNM.h"
#include "SwmSysFixtures.h"
#include "TestDatabase.h"
#include "data/DataSet.h"
#include "manager/Manager.h"
#include "swm/Wymiar.h"
#include "swm/forms/TSWMDisplayKontoLE.h"
#include "swm/forms/TSWMDisplayKontoPU.h"
#include "swm/forms/TSWMFrmIdentInputerAQ.h"
#include "swm/forms/TSWMFrmIdentInputerLE.h"
#include "swm/forms/TSWMFrmIdentInputerPU.h"
#include "swm/forms/TSWMFrmListaKontLE.h"
#include "swm/forms/TSWMFrmQueryBuilderLE.h"
#include "ui/Form.h"
#include "ui/ModalHook.h"
#include "ui/Application.h"

namespace {

constexpr int kAccounts = 100000;
constexpr int kPersons = 10000;  // 10 accounts of each system per person

std::string loop(const std::string& body)
{
    return "execute block as declare i integer = 1; begin while (i <= " + std::to_string(kAccounts) + ") do begin " +
           body + " i = i + 1; end end";
}

struct Bench {
    TestDatabase db;

    Bench()
    {
        buildSchema(db);
        const swmfix::Exec exec = [this](const std::string& s) { db.exec(s); };
        swmfix::createRegisters(exec);
        swmfix::createLe(exec, true);
        swmfix::createPu(exec, true);
        swmfix::createAq(exec);
        db.exec("execute block as declare i integer = 1; begin while (i <= " + std::to_string(kPersons) +
                ") do begin insert into NM_MAIN (ID_OSOBY, RODZAJ_OSB, OS_FIZYCZNA, NAZWA) values (:i, 'F', 'T', "
                "'Nazwisko' || :i || ' Jan'); insert into NM_FIZ (ID_OSOBY, NAZWISKO, IMIE, PLEC) values (:i, "
                "'Nazwisko' || :i, 'Jan', 'M'); insert into NM_ADRES (ID_ADRESU, ID_OSOBY, MIASTO, ULICA, DOM, KOD, "
                "POCZTA, TYP_ADRESU) values (:i, :i, 'Ełk', 'Długa', :i, '19-300', 'Ełk', 'M'); i = i + 1; end end");
        const std::string osoba = "(:i - 1) / 10 + 1";
        db.exec(loop("insert into LE_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, NIER_ULICA, NIER_DOM, ARCHIWUM, "
                     "ID_ANK_ZERO, ID_ANK_BZ, RODZAJ_OPL) values (18, :i, 'U/' || :i, 'Polna', :i, 'N', :i, :i, 'M'); "
                     "insert into LE_ANEKSY (ID_SYSTEMU, ID_KONTA_W, ID_ANEKSU, RODZAJ_ANK, NR_ANEKSU, BRUTTO) values "
                     "(18, :i, :i, 'Z', 'U/' || :i, 100); insert into LE_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, ID_OSOBY, "
                     "ID_ADRESU, GLOWNY, ARCHIWUM) values (18, :i, " + osoba + ", " + osoba + ", 'T', 'N');"));
        db.exec(loop("insert into PU_KONTA_W (ID_SYSTEMU, ID_KONTA_W, NR_UMOWY, NIER_ULICA, NIER_DOM, ARCHIWUM) "
                     "values (19, :i, 'P/' || :i, 'Polna', :i, 'N'); insert into PU_PODMIOTY (ID_SYSTEMU, ID_KONTA_W, "
                     "ID_OSOBY, ID_ADRESU, GLOWNY, ARCHIWUM) values (19, :i, " + osoba + ", " + osoba + ", 'T', 'N');"));
        db.exec(loop("insert into AQ_KARTOTEKA values (20, :i, 'Polna ' || :i); insert into AQ_PLATNIK values (20, :i, " +
                     osoba + ", " + osoba + ", 1); insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values "
                     "(20, :i, 'A');"));
        mng::Manager& m = mng::Manager::getInstance();
        m.init(512, 1, (std::filesystem::path(db.folder()) / "errors_log.xml").string());
        connectManagerLink(m, db);
        nms::init(true);
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

void BM_TypedIdOpened(benchmark::State& state, int system)
{
    bench();
    swm::Wymiar w;
    int id = 1;
    for (auto _ : state)
    {
        w.open(swm::KontoID(mng::SysID(system), id));
        id = (id * 7919) % kAccounts + 1;
    }
}
BENCHMARK_CAPTURE(BM_TypedIdOpened, leases, 18)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK_CAPTURE(BM_TypedIdOpened, usufruct, 19)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK_CAPTURE(BM_TypedIdOpened, water, 20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

template <class I> void stepNext(benchmark::State& state, mng::SysID system)
{
    bench();
    ui::Form form;
    auto* in = new I(&form);
    int id = kAccounts / 2;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(in->nextKontoID(swm::KontoID(system, id)).getElementID());
        id = (id * 7919) % kAccounts + 1;
    }
}
void BM_StepLeases(benchmark::State& s) { stepNext<swm::TSWMFrmIdentInputerLE>(s, mng::SysID(18)); }
void BM_StepUsufruct(benchmark::State& s) { stepNext<swm::TSWMFrmIdentInputerPU>(s, mng::SysID(19)); }
void BM_StepWater(benchmark::State& s) { stepNext<swm::TSWMFrmIdentInputerAQ>(s, mng::SysID(20)); }
BENCHMARK(BM_StepLeases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_StepUsufruct)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_StepWater)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

template <class D> void preview(benchmark::State& state, mng::SysID system)
{
    bench();
    const std::string png = (std::filesystem::path(bench().db.folder()) / "podglad.png").string();
    int id = 1;
    for (auto _ : state)
    {
        D d;
        d.loadKonto(swm::KontoID(system, id));
        d.RenderToPng(png);
        id = (id * 7919) % kAccounts + 1;
    }
}
void BM_PreviewLeases(benchmark::State& s) { preview<swm::TSWMDisplayKontoLE>(s, mng::SysID(18)); }
void BM_PreviewUsufruct(benchmark::State& s) { preview<swm::TSWMDisplayKontoPU>(s, mng::SysID(19)); }
BENCHMARK(BM_PreviewLeases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PreviewUsufruct)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The lease person search ("nazwisko1": 1, 10..19, 100..199, 1000..1999, 10000) loaded into
// its list on a form, and the grid's first screen drawn.
void BM_LeasePersonSearch(benchmark::State& state)
{
    bench();
    ui::Form form;
    form.SetClientSize(900, 500);
    auto* query = new swm::TSWMFrmQueryBuilderPdmLE(&form);
    auto* list = new swm::TSWMFrmListaKontLE(&form);
    query->setSearchText("nazwisko1");
    list->PlaceInto(&form, ui::Align::Client);
    const std::string png = (std::filesystem::path(bench().db.folder()) / "lista.png").string();
    int rows = 0;
    for (auto _ : state)
    {
        if (!list->load(query->buildQuery()))
            state.SkipWithError("search failed");
        form.RenderToPng(png);
        rows = list->dataSet().RecordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LeasePersonSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform's application object: it lives as long as the program, so no window
    // left for the exit outlives it.
    ui::Application::Initialize(argc, argv);
    ui::ModalHook hook{[](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); }};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
