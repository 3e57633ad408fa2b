// A 100 000-record cash-desk queue (the layout of VM_KOL.DBF, Polish text, amounts, dates):
// every record read by the layer and by python3-dbfread on the same file in the same run,
// and 10 000 appends, each under the file's lock (CI's quick run: 10 000 records, 1 000
// appends, python3-dbfread once).
#include "../Growth.h"
#include "core/Currency.h"
#include "core/DateTime.h"
#include "dbf/DbfFile.h"
#include "dbf/Query.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const int kRecords = growth::sized(100000, 10000);
const int kAppends = growth::sized(10000, 1000);

std::vector<dbf::FieldDesc> queueFields()
{
    return {{"DATA", 'D', 8}, {"NAZWA", 'C', 80}, {"ADRES", 'C', 80}, {"KWOTA", 'N', 12, 2},
            {"ODSETKI", 'N', 12, 2}, {"OPIS", 'C', 80}, {"NUMERDOK", 'C', 20}, {"ID_OPLATY", 'N', 6, 0},
            {"OPERATOR", 'C', 10}, {"NIP", 'C', 13}, {"DOKUMENT", 'C', 80}};
}

std::vector<core::Variant> queueRow(int i)
{
    static const char* names[] = {"Kowalski Jan", "Nowak Anna", "Wiśniewski Łukasz", "Wójcik Zofia", "Żak Ewa"};
    static const char* ops[] = {"WB-AUTO", "INK-AUTO", "KASA1", "KASA2"};
    return {core::Variant::fromDateTime(core::EncodeDate(2026, 1, 1) + i % 300),
            core::Variant(std::string(names[i % 5]) + " " + std::to_string(i)),
            core::Variant("ul. Źródlana " + std::to_string(i % 200) + ", 00-950 Gdańsk"),
            core::Variant(core::Currency::fromRaw(int64_t(i % 100000) * 100)),
            core::Variant(core::Currency::fromRaw(i % 7 ? 0 : 1200)),
            core::Variant("Opłata skarbowa za pełnomocnictwo nr " + std::to_string(i)),
            core::Variant("WB/" + std::to_string(i % 1000)),
            core::Variant(i % 12),
            core::Variant(ops[i % 4]),
            core::Variant("1234567890"),
            core::Variant("Przelew przychodzący")};
}

const std::string& folder()
{
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("dbf_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d.string() + "/";
    }();
    return dir;
}

const std::string& queueTable()
{
    static const std::string path = [] {
        std::string p = folder() + "VM_KOL.DBF";
        dbf::DbfFile::create(p, queueFields());
        dbf::DbfFile f(p, dbf::DbfFile::ReadWrite);
        for (int i = 0; i < kRecords; ++i)
            f.append(queueRow(i));
        return p;
    }();
    return path;
}

void BM_ReadAll_DbfFile(benchmark::State& state)
{
    const std::string& path = queueTable();
    for (auto _ : state) {
        dbf::DbfFile f(path);
        std::vector<core::Variant> values;
        int64_t n = 0;
        f.scan([&](uint32_t, bool, const uint8_t* rec) {
            f.decode(rec, values);
            ++n;
            return true;
        });
        if (n != kRecords)
            state.SkipWithError("records missing");
        benchmark::DoNotOptimize(values);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadAll_DbfFile)->Unit(benchmark::kMillisecond);

// The dataset the queue window opens: "SELECT * FROM '<path>'", every row in memory.
void BM_ReadAll_Query(benchmark::State& state)
{
    const std::string& path = queueTable();
    for (auto _ : state) {
        dbf::Query q;
        q.SetSQL("SELECT * FROM '" + path + "'");
        q.Open();
        if (q.RecordCount() != kRecords)
            state.SkipWithError("records missing");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadAll_Query)->Unit(benchmark::kMillisecond);

// The peer: python3-dbfread reading every record of the same file; its own clock, without
// the interpreter's start.
void BM_ReadAll_Dbfread(benchmark::State& state)
{
    const std::string& path = queueTable();
    const std::string cmd = "/usr/bin/python3 -c \"import sys, time, dbfread\n"
                            "t = time.perf_counter()\n"
                            "n = sum(1 for r in dbfread.DBF(sys.argv[1]))\n"
                            "print(n, time.perf_counter() - t)\" '" + path + "'";
    for (auto _ : state) {
        FILE* p = ::popen(cmd.c_str(), "r");
        long n = 0;
        double seconds = 0;
        if (!p || std::fscanf(p, "%ld %lf", &n, &seconds) != 2 || n != kRecords) {
            if (p)
                ::pclose(p);
            state.SkipWithError("python3-dbfread did not read the table");
            break;
        }
        ::pclose(p);
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadAll_Dbfread)->UseManualTime()->Iterations(growth::quickRun() ? 1 : 3)->Unit(benchmark::kMillisecond);

void BM_Append10000UnderLock(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string path = folder() + "KOLEJKA" + std::to_string(round++) + ".DBF";
        dbf::DbfFile::create(path, queueFields());
        dbf::DbfFile f(path, dbf::DbfFile::ReadWrite);
        std::vector<std::vector<core::Variant>> rows;
        for (int i = 0; i < kAppends; ++i)
            rows.push_back(queueRow(i));
        state.ResumeTiming();
        for (const auto& r : rows)
            f.append(r);
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_Append10000UnderLock)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    return 0;
}
