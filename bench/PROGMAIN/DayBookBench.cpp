// The day book of one month with 50 000 fees (every day of March, refunds among them) laid
// out and written to PDF; limit 5 s.
#include "PROGMAIN/TRP_Dziennik.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "data/ClientDataSet.h"
#include "print/PageList.h"
#include "print/Report.h"
#include "ui/Application.h"
#include "../Growth.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kFees = 50000;

data::ClientDataSet& month()
{
    static std::unique_ptr<data::ClientDataSet> ds = [] {
        auto d = std::make_unique<data::ClientDataSet>("cdsDziennik");
        d->FieldDefs() = {{"LP", data::FieldType::ftInteger},       {"NUMER_GEN", data::FieldType::ftInteger},
                          {"DATA", data::FieldType::ftDate},        {"NAZWA", data::FieldType::ftString, 80},
                          {"KWOTA", data::FieldType::ftBCD, 2},     {"ODSETKI", data::FieldType::ftBCD, 2},
                          {"ZWROT", data::FieldType::ftSmallint}};
        d->CreateDataSet();
        d->SetLogChanges(false);
        const core::TDateTime first = core::EncodeDate(2026, 3, 1);
        for (int i = 0; i < kFees; ++i) {
            const bool refund = i % 97 == 0;
            const long long grosze = refund ? -1700 : 1700 + (i % 1000) * 13;
            d->AppendRecord({core::Variant(i + 1), core::Variant(100000 + i),
                             core::Variant::fromDateTime(first + double(i * 31 / kFees)),
                             core::Variant("Płatnik Żółkiewski " + std::to_string(i + 1)),
                             core::Variant(core::Currency::fromRaw(grosze * 100)),
                             core::Variant(core::Currency::fromRaw(i % 50 == 0 ? 12500 : 0)),
                             core::Variant(refund ? 1 : 0)});
        }
        return d;
    }();
    return *ds;
}

void BM_DayBookMonthToPdf(benchmark::State& state)
{
    const auto pdf = std::filesystem::temp_directory_path() / ("velmora_dziennik_" + std::to_string(::getpid()) + ".pdf");
    month();
    int pages = 0;
    for (auto _ : state) {
        TRP_Dziennik report;
        report.setNumberColumn("NUMER_GEN", "Nr opł.");
        report.setData(&month());
        report.exportToPdf(pdf.string());
        pages = report.qrRaport().Pages().Count();
    }
    state.counters["pages"] = pages;
    // VELMORA_BENCH_PDF=<file> keeps the day book, to compare the output of two builds.
    if (const char* keep = std::getenv("VELMORA_BENCH_PDF"))
        std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_DayBookMonthToPdf)->Unit(benchmark::kMillisecond)->Iterations(growth::sized(3, 1));

// The layout alone, without writing the file.
void BM_DayBookMonthLayout(benchmark::State& state)
{
    month();
    for (auto _ : state) {
        TRP_Dziennik report;
        report.setData(&month());
        benchmark::DoNotOptimize(report.prepare().Count());
    }
}
BENCHMARK(BM_DayBookMonthLayout)->Unit(benchmark::kMillisecond)->Iterations(growth::sized(3, 1));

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
