// Three receipts from their model to a cash-desk queue file already holding 100 000 rows:
// init (the statement prepared) and the run appended, basic and Marvex layouts (limit 0.2 s).
#include "../../tests/platform/dbf/DbfFixtures.h"

#include "core/Files.h"
#include "core/Process.h"
#include "dbf/DbfFile.h"
#include "konta/KWITY/Kwit2KolDBF.h"
#include "utils/kyutils/TMyIni.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100000;

fs::path folder() {
    static const fs::path f = [] {
        fs::path p = fs::temp_directory_path() / "velmora_kwity_bench";
        fs::remove_all(p);
        fs::create_directories(p);
        core::SetProgramSettings("VELMORA.INI", p.string());
        return p;
    }();
    return f;
}

std::string filled(const std::string& name, std::vector<dbf::FieldDesc> fields) {
    const std::string path = (folder() / name).string();
    dbf::DbfFile::create(path, fields, dbf::ldCp852);
    dbf::DbfFile f(path, dbf::DbfFile::ReadWrite);
    std::vector<std::vector<core::Variant>> rows(kRows, std::vector<core::Variant>{core::Variant(std::string("x"))});
    f.appendAll(rows);
    return path;
}

kwity::TKwity trzy() {
    kwity::TKwity k;
    k.NazwaPlatnika = "Żaneta Łęcka";
    k.AdresPlatnika = "Łódź";
    for (int nr : {5, 6, 7}) {
        kwity::TKwitKey key;
        key.Kod = "K103";
        key.Nr = nr;
        kwity::TKwit& kw = k.Kwit(key);
        kw.Nr = nr;
        kw.IdKontaW = 100 + nr;
        kwity::TKwitPos p;
        p.KwotaP = core::Currency::fromRaw(125000);
        kw.push_back(p);
    }
    return k;
}

template <class DM>
void run(benchmark::State& state, const std::string& path) {
    kyutils::TMyIni ini;
    ini.writeInteger("KOLEJKA", "Do kolejki", 1);
    ini.writeString("KOLEJKA", "Path", path);
    core::RecordingProcessRunner runner;
    core::ProcessRunnerOverride use(runner);
    DM dm;
    const kwity::TKwity k = trzy();
    for (auto _ : state) {
        dm.init();
        dm.insKwity2Kol(k);
    }
}

void BM_QueueBasic3(benchmark::State& state) {
    static const std::string path = filled("kolejka.dbf", dbftest::kolejkaFields());
    run<kwity::TDM_Kwit2KolDBF>(state, path);
}

void BM_QueueMarvex3(benchmark::State& state) {
    std::vector<dbf::FieldDesc> f{{"IDENT", 'C', 20}, {"WLASC", 'C', 250}, {"WADRES", 'C', 250}};
    for (const char* n : {"ZALEGLE", "BIEZACE", "ODSETKI", "KOSZTY", "RAZEM"}) f.push_back({n, 'N', 15, 0});
    f.push_back({"DATA", 'D', 8});
    for (int i = 10; i <= 22; ++i) { std::string n = "P"; n += std::to_string(i); f.push_back({n, 'C', 5}); }
    f.push_back({"WPL_WYP", 'C', 1});
    f.push_back({"UWAGI", 'C', 250});
    f.push_back({"NR_ID", 'C', 10});
    f.push_back({"P26", 'C', 5});
    for (const char* n : {"P27", "P28", "P29"}) f.push_back({n, 'N', 5, 0});
    f.push_back({"NIP", 'C', 13});
    f.push_back({"P31", 'C', 5});
    static const std::string path = filled("marvex.dbf", f);
    run<kwity::TDM_Kwit2KolDBF2>(state, path);
}

} // namespace

BENCHMARK(BM_QueueBasic3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QueueMarvex3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
