// Throughput of the conversions that run per field and per line: code-page conversion at
// file edges, number pictures in grids and reports, amount parsing in statement imports.
#include <benchmark/benchmark.h>

#include "core/CodePage.h"
#include "core/Currency.h"
#include "core/NumberFormat.h"
#include "core/Text.h"

namespace {

const std::string kLine = "Opłata skarbowa za pełnomocnictwo - Zażółć gęślą jaźń 1234,56 zł";

void BM_ToCp1250(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(core::toCp1250(kLine));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLine.size()));
}
BENCHMARK(BM_ToCp1250);

void BM_FromCp1250(benchmark::State& state)
{
    const std::string bytes = core::toCp1250(kLine);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::fromCp1250(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_FromCp1250);

void BM_FormatCurr(benchmark::State& state)
{
    const core::Currency c = core::Currency::parse("1234567,89");
    for (auto _ : state)
        benchmark::DoNotOptimize(core::FormatCurr("###,###,##0.00", c));
}
BENCHMARK(BM_FormatCurr);

void BM_FormatFloat(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(core::FormatFloat("###,###,##0.00", 1234567.891));
}
BENCHMARK(BM_FormatFloat);

void BM_ParseCurrency(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(core::Currency::parse("1234567,89"));
}
BENCHMARK(BM_ParseCurrency);

void BM_AnsiCompareText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(core::AnsiCompareText("Łódź, ul. Żeromskiego", "łódź, ul. żeromskiego 1"));
}
BENCHMARK(BM_AnsiCompareText);

} // namespace

BENCHMARK_MAIN();
