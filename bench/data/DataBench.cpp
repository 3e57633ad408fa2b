// 200 000 rows in a client dataset against the same work on a plain vector of rows:
// load, sort by two fields, locate, filter; and the memory each row takes.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Text.h"
#include "data/ClientDataSet.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 200000;

struct PlainRow {
    int id;
    std::string nazwa;
    core::Currency kwota;
    double data;
    std::string status;
};

const std::vector<PlainRow>& source()
{
    static const std::vector<PlainRow> rows = [] {
        static const char* names[] = {"Kowalski", "Nowak", "Wiśniewski", "Wójcik", "Kamiński", "Lewandowski",
                                      "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Żak", "Łukasik"};
        static const char* statuses[] = {"O", "G", "P", "Z"};
        std::vector<PlainRow> out;
        out.reserve(kRows);
        uint32_t seed = 12345;
        auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        for (int i = 0; i < kRows; ++i) {
            PlainRow r;
            r.id = i + 1;
            r.nazwa = std::string(names[next() % 12]) + " " + std::to_string(next() % 100000);
            r.kwota = core::Currency::fromRaw(int64_t(next() % 10000000));
            r.data = core::EncodeDate(2020, 1, 1) + double(next() % 1500);
            r.status = statuses[next() % 4];
            out.push_back(std::move(r));
        }
        return out;
    }();
    return rows;
}

std::size_t rowDataBytes()
{
    std::size_t total = 0;
    for (const PlainRow& r : source())
        total += sizeof(int) + r.nazwa.size() + sizeof(int64_t) + sizeof(double) + r.status.size();
    return total;
}

void define(data::ClientDataSet& ds)
{
    ds.FieldDefs() = {{"ID", data::FieldType::ftInteger},
                      {"NAZWA", data::FieldType::ftString, 40},
                      {"KWOTA", data::FieldType::ftBCD, 2},
                      {"DATA", data::FieldType::ftDate},
                      {"STATUS", data::FieldType::ftString, 1}};
}

void load(data::ClientDataSet& ds)
{
    define(ds);
    ds.CreateDataSet();
    ds.DisableControls();
    data::Field& id = ds.FieldByName("ID");
    data::Field& nazwa = ds.FieldByName("NAZWA");
    data::Field& kwota = ds.FieldByName("KWOTA");
    data::Field& dat = ds.FieldByName("DATA");
    data::Field& status = ds.FieldByName("STATUS");
    for (const PlainRow& r : source()) {
        ds.Append();
        id.SetAsInteger(r.id);
        nazwa.SetAsString(r.nazwa);
        kwota.SetAsCurrency(r.kwota);
        dat.SetAsDateTime(r.data);
        status.SetAsString(r.status);
        ds.Post();
    }
    ds.EnableControls();
}

data::ClientDataSet& loaded()
{
    static data::ClientDataSet* ds = [] {
        auto* d = new data::ClientDataSet("cdsBench");
        load(*d);
        d->MergeChangeLog();
        return d;
    }();
    return *ds;
}

bool lessByStatusName(const PlainRow& a, const PlainRow& b)
{
    int c = core::AnsiCompareStr(a.status, b.status);
    if (c != 0)
        return c < 0;
    return core::AnsiCompareStr(a.nazwa, b.nazwa) < 0;
}

// --- load ---------------------------------------------------------------------------------

void BM_Load_ClientDataSet(benchmark::State& state)
{
    // One untimed load first: the source rows are built and the memory is the process's
    // own, so that a short run (one iteration) times the load and not those.
    {
        data::ClientDataSet warm;
        load(warm);
    }
    for (auto _ : state) {
        data::ClientDataSet ds;
        load(ds);
        benchmark::DoNotOptimize(ds.RecordCount());
    }
}
BENCHMARK(BM_Load_ClientDataSet)->Unit(benchmark::kMillisecond);

void BM_Load_Vector(benchmark::State& state)
{
    {
        std::vector<PlainRow> warm(source());
        benchmark::DoNotOptimize(warm.data());
    }
    for (auto _ : state) {
        std::vector<PlainRow> rows;
        for (const PlainRow& r : source())
            rows.push_back(PlainRow{r.id, r.nazwa, r.kwota, r.data, r.status});
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_Load_Vector)->Unit(benchmark::kMillisecond);

// --- sort by two fields ---------------------------------------------------------------------

void BM_Sort_ClientDataSet(benchmark::State& state)
{
    data::ClientDataSet& ds = loaded();
    for (auto _ : state) {
        ds.SetIndexFieldNames("STATUS;NAZWA");
        benchmark::DoNotOptimize(ds.RecNo());
        state.PauseTiming();
        ds.SetIndexFieldNames("");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Sort_ClientDataSet)->Unit(benchmark::kMillisecond);

void BM_Sort_Vector(benchmark::State& state)
{
    const std::vector<PlainRow>& rows = source();
    for (auto _ : state) {
        std::vector<uint32_t> order(rows.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return lessByStatusName(rows[a], rows[b]); });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_Sort_Vector)->Unit(benchmark::kMillisecond);

// GNU sort with the Polish locale on the same rows ("STATUS<tab>NAZWA<tab>ID" lines, by
// status then name, stable); its order must equal the dataset's. The locale is made by
// scripts/run-bench.sh.
void BM_Sort_GnuSortPolishLocale(benchmark::State& state)
{
    const std::string dir = std::filesystem::temp_directory_path() / ("velmora_sort_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string in = dir + "/rows.txt", out = dir + "/sorted.txt";
    {
        std::ofstream f(in, std::ios::binary);
        for (const PlainRow& r : source())
            f << r.status << '\t' << r.nazwa << '\t' << r.id << '\n';
    }
    const std::string cmd = "LC_ALL=pl_PL.UTF-8 sort -s -t '\t' -k1,1 -k2,2 '" + in + "' -o '" + out + "'";
    if (std::system("LC_ALL=pl_PL.UTF-8 locale 2>&1 | grep -q 'Cannot set'") == 0) {
        state.SkipWithError("brak lokalizacji pl_PL.UTF-8 (scripts/run-bench.sh ją tworzy)");
        return;
    }
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("sort nie zadziałał");

    // The same order as the dataset's index?
    data::ClientDataSet& ds = loaded();
    ds.SetIndexFieldNames("STATUS;NAZWA");
    std::ifstream sorted(out, std::ios::binary);
    std::string line;
    bool same = true;
    for (ds.First(); !ds.Eof() && same; ds.Next()) {
        same = bool(std::getline(sorted, line)) &&
               line.substr(line.rfind('\t') + 1) == std::to_string(ds.FieldByName("ID").AsInteger());
    }
    ds.SetIndexFieldNames("");
    state.counters["same_order_as_dataset"] = same ? 1 : 0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Sort_GnuSortPolishLocale)->Unit(benchmark::kMillisecond);

// --- locate (a row near the end, by name) ------------------------------------------------------

void BM_Locate_ClientDataSet(benchmark::State& state)
{
    data::ClientDataSet& ds = loaded();
    ds.SetIndexFieldNames("");
    const core::Variant key(source()[kRows - 10].nazwa);
    for (auto _ : state) {
        ds.First();
        benchmark::DoNotOptimize(ds.Locate("NAZWA", key));
    }
}
BENCHMARK(BM_Locate_ClientDataSet)->Unit(benchmark::kMillisecond);

void BM_Locate_Vector(benchmark::State& state)
{
    const std::vector<PlainRow>& rows = source();
    const std::string key = rows[kRows - 10].nazwa;
    for (auto _ : state) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const PlainRow& r) { return r.nazwa == key; });
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_Locate_Vector)->Unit(benchmark::kMillisecond);

// --- filter ------------------------------------------------------------------------------------

void BM_Filter_ClientDataSet(benchmark::State& state)
{
    data::ClientDataSet& ds = loaded();
    ds.SetFilter("STATUS = 'O' AND KWOTA > 500");
    for (auto _ : state) {
        ds.SetFiltered(true);
        benchmark::DoNotOptimize(ds.RecordCount());
        state.PauseTiming();
        ds.SetFiltered(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Filter_ClientDataSet)->Unit(benchmark::kMillisecond);

void BM_Filter_Vector(benchmark::State& state)
{
    const std::vector<PlainRow>& rows = source();
    const core::Currency limit = core::Currency::fromInt(500);
    for (auto _ : state) {
        std::vector<uint32_t> view;
        for (uint32_t i = 0; i < rows.size(); ++i)
            if (rows[i].status == "O" && rows[i].kwota > limit)
                view.push_back(i);
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_Filter_Vector)->Unit(benchmark::kMillisecond);

// --- memory per row ------------------------------------------------------------------------------

void BM_Memory(benchmark::State& state)
{
    data::ClientDataSet& ds = loaded();
    ds.SetFiltered(false);
    ds.SetIndexFieldNames("");
    const data::RowStore& st = *ds.store();
    for (auto _ : state)
        benchmark::DoNotOptimize(st.liveCount());
    // Row bytes in the arena, the per-row record (pointer, parent, status), the natural
    // order and the cursor's view.
    double store = double(st.bytesUsed()) + double(st.rowCapacity()) * 16.0 + double(st.order().capacity()) * 4.0 +
                   double(ds.ViewCount()) * 4.0;
    double vec = 0;
    for (const PlainRow& r : source())
        vec += double(sizeof(PlainRow)) + (r.nazwa.size() > 15 ? double(r.nazwa.size() + 1) : 0.0);
    state.counters["data_bytes_per_row"] = double(rowDataBytes()) / kRows;
    state.counters["dataset_bytes_per_row"] = store / kRows;
    state.counters["vector_bytes_per_row"] = vec / kRows;
    state.counters["dataset_to_data"] = store / double(rowDataBytes());
}
BENCHMARK(BM_Memory)->Iterations(1);

} // namespace

// Memory freed by one iteration stays in the process for the next: on this virtual machine a
// page fault costs about as much as storing a row, so without it both loads would be timed
// mostly on the kernel handing fresh pages back (the vector's more than the dataset's).
int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
