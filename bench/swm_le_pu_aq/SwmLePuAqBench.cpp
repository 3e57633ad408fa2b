// The leases, perpetual usufruct and water billing over 100 000 accounts each: a keypad step
// and a typed id opened (limit 50 ms), the person search loaded into its list with the first
// rows drawn (limit 1 s), and the lease and usufruct previews loaded and drawn (limit 1 s).
#include <string>

#include "../SwmSysBenchCommon.h"
#include "DbSchema.h"
#include "SwmSysFixtures.h"
#include "swm/forms/TSWMDisplayKontoLE.h"
#include "swm/forms/TSWMDisplayKontoPU.h"
#include "swm/forms/TSWMFrmIdentInputerAQ.h"
#include "swm/forms/TSWMFrmIdentInputerLE.h"
#include "swm/forms/TSWMFrmIdentInputerPU.h"
#include "swm/forms/TSWMFrmListaKontLE.h"
#include "swm/forms/TSWMFrmQueryBuilderLE.h"

namespace {

constexpr int kAccounts = 100000;
constexpr int kPersons = 10000;  // 10 accounts of each system per person

std::string loop(const std::string& body) { return swmbench::loop(kAccounts, body); }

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
        swmbench::addPersons(db, kPersons);
        const std::string osoba = swmbench::kOsoba;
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
        swmbench::connect(db);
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
    swmbench::typedIdOpened(state, system, kAccounts);
}
BENCHMARK_CAPTURE(BM_TypedIdOpened, leases, 18)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK_CAPTURE(BM_TypedIdOpened, usufruct, 19)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK_CAPTURE(BM_TypedIdOpened, water, 20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

template <class I> void stepNext(benchmark::State& state, mng::SysID system)
{
    bench();
    swmbench::stepNext<I>(state, system, kAccounts);
}
void BM_StepLeases(benchmark::State& s) { stepNext<swm::TSWMFrmIdentInputerLE>(s, mng::SysID(18)); }
void BM_StepUsufruct(benchmark::State& s) { stepNext<swm::TSWMFrmIdentInputerPU>(s, mng::SysID(19)); }
void BM_StepWater(benchmark::State& s) { stepNext<swm::TSWMFrmIdentInputerAQ>(s, mng::SysID(20)); }
BENCHMARK(BM_StepLeases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_StepUsufruct)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_StepWater)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

template <class D> void preview(benchmark::State& state, mng::SysID system)
{
    swmbench::preview<D>(state, bench().db, system, kAccounts);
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
    swmbench::searchAndDraw(state, bench().db, new swm::TSWMFrmQueryBuilderPdmLE(&form),
                            new swm::TSWMFrmListaKontLE(&form), form, "nazwisko1");
}
BENCHMARK(BM_LeasePersonSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return swmbench::main(argc, argv); }
