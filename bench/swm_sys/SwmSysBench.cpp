// The local fees, property tax and vehicle tax over 100 000 accounts each: a keypad step and
// a typed id opened (limit 50 ms), the searches by taxpayer and the empty registration
// search loaded into their lists and the first rows drawn (the list shows its rows when
// the load ends: limit 1 s), and each preview loaded and drawn (limit 1 s).
#include <string>

#include "../Growth.h"
#include "../SwmSysBenchCommon.h"
#include "DbSchema.h"
#include "swm/forms/cf/TSWMDisplayKontoCF.h"
#include "swm/forms/cf/TSWMFrmIdentInputerCF.h"
#include "swm/forms/cf/TSWMFrmListaKontCF.h"
#include "swm/forms/cf/TSWMFrmQueryBuilderPdmCF.h"
#include "swm/forms/tx/TSWMDisplayKontoTX.h"
#include "swm/forms/tx/TSWMFrmIdentInputerTX.h"
#include "swm/forms/tx/TxSearch.h"
#include "swm/forms/vh/TSWMDisplayKontoVH.h"
#include "swm/forms/vh/TSWMFrmIdentInputerVH.h"
#include "swm/forms/vh/VhSearch.h"

namespace {

const int kAccounts = growth::sized(100000, 5000);
const int kPersons = kAccounts / 10;  // 10 accounts of each system per person

std::string loop(const std::string& body) { return swmbench::loop(kAccounts, body); }

struct Bench {
    TestDatabase db;

    Bench()
    {
        buildSchema(db);
        for (const char* f : {"/cf.sql", "/tx.sql", "/vh.sql"})
            db.runScript(std::string(SWM_FIXTURES) + f);
        // Persons "NAZWISKO<n> JAN", n = 1..10000, one address each; person p has the
        // accounts 10(p-1)+1 .. 10p of every system.
        swmbench::addPersons(db, kPersons);
        const std::string osoba = swmbench::kOsoba;
        db.exec(loop("insert into CF_KONTA (ID_KONTA, ID_ZOBOW, ID_ZAKR) values (:i, 17, mod(:i, 7)); "
                     "insert into CF_PLATNICY values (:i, " + osoba + ", " + osoba + ", 'G');"));
        db.exec(loop("insert into TX_JED_OPOD values (4096, :i, 'Jednostka', 'N', 'N', " + osoba + "); "
                     "insert into TX_JED2NIER (ID_KONTA_W, NAZWA_UL, NUMER_TX, MIASTO) values (:i, 'Polna', :i, 'Ełk'); "
                     "insert into TX_JED2WL values (:i, " + osoba + ", " + osoba +
                     ", null, null, 1, 1, null, null, 'T', 'ww', 'N'); "
                     "insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS, ID_PODMIOTU) values (4096, :i, 'A', " +
                     osoba + ");"));
        db.exec(loop("insert into VH_KARTOTEKA values (24, :i); insert into VH_PLATNIK values (24, :i, " + osoba + ", " +
                     osoba + ", 1); insert into VH_POJAZDY (ID_KARTY, NR_REJ, MODEL, ROK) values (:i, 'WA' || :i, "
                     "'Fiat', 2026); insert into VK_KONTA_W (ID_SYSTEMU, ID_KONTA_W, STATUS) values (24, :i, 'A');"));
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
BENCHMARK_CAPTURE(BM_TypedIdOpened, local_fees, 22)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK_CAPTURE(BM_TypedIdOpened, property_tax, 4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK_CAPTURE(BM_TypedIdOpened, vehicle_tax, 24)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// A keypad step of the identifier input from a unit in the middle.
template <class I, class... A> void stepNext(benchmark::State& state, mng::SysID system, A... a)
{
    bench();
    swmbench::stepNext<I>(state, system, kAccounts, a...);
}
void BM_StepLocalFees(benchmark::State& s) { stepNext<swm::TSWMFrmIdentInputerCF>(s, mng::SysID(22)); }
void BM_StepPropertyTax(benchmark::State& s) { stepNext<swm::TSWMFrmIdentInputerTX>(s, mng::SysID(4096), false); }
void BM_StepVehicleTax(benchmark::State& s) { stepNext<swm::TSWMFrmIdentInputerVH>(s, mng::SysID(24)); }
BENCHMARK(BM_StepLocalFees)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_StepPropertyTax)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_StepVehicleTax)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// A preview loaded and drawn (showing it modally adds nothing but the window).
template <class D> void preview(benchmark::State& state, mng::SysID system)
{
    swmbench::preview<D>(state, bench().db, system, kAccounts);
}
void BM_PreviewLocalFees(benchmark::State& s) { preview<swm::TSWMDisplayKontoCF>(s, mng::SysID(22)); }
void BM_PreviewPropertyTax(benchmark::State& s) { preview<swm::TSWMDisplayKontoTX>(s, mng::SysID(4096)); }
void BM_PreviewVehicleTax(benchmark::State& s) { preview<swm::TSWMDisplayKontoVH>(s, mng::SysID(24)); }
BENCHMARK(BM_PreviewLocalFees)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PreviewPropertyTax)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PreviewVehicleTax)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void searchAndDraw(benchmark::State& state, auto* query, auto* list, ui::Form& form, const std::string& text)
{
    swmbench::searchAndDraw(state, bench().db, query, list, form, text);
}

void BM_TaxpayerSearch(benchmark::State& state)
{
    bench();
    ui::Form form;
    form.SetClientSize(900, 500);
    searchAndDraw(state, new swm::TSWMFrmQueryBuilderPdmTX(&form, mng::SysID(4096)),
                  new swm::TSWMFrmListaKontTX(&form, mng::SysID(4096)), form, "nazwisko1");
}
BENCHMARK(BM_TaxpayerSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PayerSearchLocalFees(benchmark::State& state)
{
    bench();
    ui::Form form;
    form.SetClientSize(900, 500);
    searchAndDraw(state, new swm::TSWMFrmQueryBuilderPdmCF(&form), new swm::TSWMFrmListaKontCF(&form), form,
                  "nazwisko1");
}
BENCHMARK(BM_PayerSearchLocalFees)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_EmptyRegistrationSearch(benchmark::State& state)
{
    bench();
    ui::Form form;
    form.SetClientSize(900, 500);
    searchAndDraw(state, new swm::TSWMFrmQueryBuilderRejVH(&form), new swm::TSWMFrmListaKontRejVH(&form), form, "");
}
BENCHMARK(BM_EmptyRegistrationSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return swmbench::main(argc, argv); }
