// One account rebuilt in memory as the posting window rebuilds it after a payment: the
// account as built before cleared, its postings filed again, the window's sums, balancing
// and the statement by instalment; 1 000 to 30 000 postings of the window's benchmark (charges
// of four instalments, payments, interest), and 30 000 of the ledger's (previous years,
// balances, write-offs, payments naming their charges) balanced as the ledger balances.
#include "../Growth.h"
#include "../LedgerAccountShape.h"
#include "../Median.h"

#include "core/Currency.h"
#include "core/DateTime.h"
#include "konta/TIdK.h"
#include "konta/TKonto.h"
#include "konta/TKsiegowanie.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

konta::TKsiegowanie posting(int id, char typ, int rata, std::int64_t grosze, double wyk, bool biezace, int kk,
                            int kontr)
{
    konta::TKsiegowanie k;
    k.setIdKsg(id);
    k.setTyp(typ);
    k.SetRata(rata);
    k.SetKwota(core::Currency::fromRaw(grosze * 100));
    k.SetDataKsg(wyk);
    k.SetDataWyk(wyk);
    k.SetRok(2026);
    k.setBiezace(biezace);
    k.setIdKK(konta::TIdKK(kk, 100000 + kk));
    k.setIdKW(konta::TIdKW(8, 10000000));
    k.setKontrKsg(kontr);
    return k;
}

// The window's benchmark account: n/2 charges of 10 zł over four instalments; the first
// three instalments' charges each paid by a payment, the fourth's open with interest.
std::vector<konta::TKsiegowanie> kontoOkna(int n)
{
    std::vector<konta::TKsiegowanie> v;
    for (int i = 0; i < n / 2; ++i) {
        const int r = i % 4 + 1;
        const double d = core::EncodeDate(2026, 3 * r - 2, 15);
        v.push_back(posting(10 * n + 2 * i, 'P', r, 1000, d, true, 12, -1));
        if (r < 4)
            v.push_back(posting(10 * n + 1 + 2 * i, 'W', r, 1000, d, true, 12, -1));
        else
            v.push_back(posting(10 * n + 1 + 2 * i, 'D', 1, 100, d, true, 12, -1));
    }
    return v;
}

// The ledger benchmark's account, as ledgerbench::ksiegowanie shapes it.
std::vector<konta::TKsiegowanie> kontoKsiegi(int n)
{
    std::vector<konta::TKsiegowanie> v;
    const double rok = core::EncodeDate(2026, 1, 15);
    for (int i = 0; i < n; ++i) {
        const int id = 1000000 + i;
        const ledgerbench::Ksiegowanie k = ledgerbench::ksiegowanie(i, id, rok);
        v.push_back(posting(id, k.typ, k.rata, k.grosze, k.wyk, k.biezace, k.kk, k.kontr));
    }
    return v;
}

void wczytaj(konta::TKonto& konto, const std::vector<konta::TKsiegowanie>& ksiegowania, double data)
{
    konto.UstawDate(data);
    for (const konta::TKsiegowanie& k : ksiegowania) {
        if (k.GetRata() > konto.m_MaxRata)
            konto.m_MaxRata = k.GetRata();
        konto.PodzKsg(k);
    }
    *konto.m_WplatyRazem = konto.m_WplatyBiez + konto.m_WplatyBBiez;
    konto.UstawDate(data);
}

// The window's labels' sums.
core::Currency sumyOkna(const konta::TKonto& k)
{
    core::Currency s;
    for (char t : {'S', 'P', 'O', 'W', 'Z'})
        s += k.m_SaldoZal.SumaTyp(t);
    for (const konta::TGrupyKsg* g : std::initializer_list<const konta::TGrupyKsg*>{
             &k.m_SaldoZal, &k.m_UmorzeniaZal, &k.m_PrzypisyOcz, &k.m_OdpisyOcz, &k.m_Odsetki, &k.m_Koszty,
             &k.m_OplatyProl, &k.m_OplatyRestr})
        s += g->Suma();
    const konta::TKonto::TSumy sumy = k.Sumy();
    return s + sumy.wplatyBiezace + sumy.saldoDnia + sumy.saldoKoncowe;
}

double ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Each iteration: the account as built before cleared, filed again (not timed), the window's
// sums and balancing, the statement. The time reported is the three stages' sum.
void przebuduj(benchmark::State& state, const std::vector<konta::TKsiegowanie>& ksiegowania, bool ratyZal,
               const std::string& nazwa)
{
    konta::ustawZrodloNazwZobow([](int id) { return id == 12 ? std::string("PN") : std::string("Opłata"); });
    const double data = core::EncodeDate(2026, 12, 31);
    konta::TKonto konto;
    wczytaj(konto, ksiegowania, data);
    konto.Bilansuj(false, ratyZal);
    konto.WykazWgRat();
    std::vector<double> wyczysc, bilansuj, wykaz, razem;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        konto.Wyczysc();
        const auto t1 = std::chrono::steady_clock::now();
        wczytaj(konto, ksiegowania, data);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sumyOkna(konto));
        konto.Bilansuj(false, ratyZal);
        const auto t3 = std::chrono::steady_clock::now();
        konto.WykazWgRat();
        const auto t4 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(konto.m_WierszeBiez.size());
        wyczysc.push_back(ms(t0, t1));
        bilansuj.push_back(ms(t2, t3));
        wykaz.push_back(ms(t3, t4));
        razem.push_back(ms(t0, t1) + ms(t2, t4));
        state.SetIterationTime(razem.back() / 1000);
    }
    state.counters["wyczysc_ms"] = medianOf(wyczysc);
    state.counters["bilansuj_ms"] = medianOf(bilansuj);
    state.counters["wykaz_ms"] = medianOf(wykaz);
    state.counters["median_ms"] = medianOf(razem);
    growth::record(state, nazwa, state.range(0), medianOf(razem) / 1000, 1000);
}

void BM_KontoOkna(benchmark::State& state)
{
    przebuduj(state, kontoOkna(int(state.range(0))), false, "okna");
}
BENCHMARK(BM_KontoOkna)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(growth::sized(30000, 10000))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(growth::sized(15, 2));

void BM_KontoKsiegi(benchmark::State& state)
{
    przebuduj(state, kontoKsiegi(int(state.range(0))), true, "ksiegi");
}
BENCHMARK(BM_KontoKsiegi)
    ->Arg(1000)
    ->Arg(growth::sized(30000, 10000))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(growth::sized(15, 2));

}  // namespace

BENCHMARK_MAIN();
