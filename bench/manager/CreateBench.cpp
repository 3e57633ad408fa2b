// A new database made from the project's update scripts (db/SPT) by the programs' creator,
// side by side with isql-fb running the same statements, commits and version updates as one
// script into a database it creates itself (forced writes on, as the engine makes it). Each
// iteration runs both, one after the other, on the quiet disk and while two writers keep
// the same disk busy (4 MB written and flushed, again and again). isql's own start-up and
// attachment are measured apart and taken off its figure.
#include "core/Files.h"
#include "manager/db/DatabaseCreator.h"
#include "manager/db/UpdateScript.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../Growth.h"

namespace {

namespace fs = std::filesystem;

std::string scriptFolder()
{
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    return (fs::path(source && *source ? source : VELMORA_SOURCE_ROOT) / "db" / "SPT").string();
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A folder of the benchmark's own on the disk the build is on.
struct WorkFolder {
    std::string path;
    WorkFolder()
    {
        // run-bench.sh names a folder of the benchmark's own (under the build), removed after it.
        const char* tmp = std::getenv("VELMORA_TEST_TMP");
        std::string pattern = (tmp && *tmp ? std::string(tmp) + "/" : core::programFolder()) + "create-bench-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no work folder beside the benchmark");
        path = pattern;
    }
    ~WorkFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Writers that keep the disk busy until stopped.
class DiskLoad {
public:
    DiskLoad(const std::string& folder, int writers)
    {
        for (int i = 0; i < writers; ++i)
            threads_.emplace_back([this, file = folder + "/load" + std::to_string(i)] { write(file); });
    }
    ~DiskLoad()
    {
        stop_ = true;
        for (auto& t : threads_)
            t.join();
    }

private:
    void write(const std::string& file)
    {
        const std::string block(4 << 20, 'x');
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        while (!stop_) {
            if (::pwrite(fd, block.data(), block.size(), 0) < 0)
                break;
            ::fdatasync(fd);
        }
        ::close(fd);
        ::unlink(file.c_str());
    }
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// The update scripts as one isql script: each statement ended by "#" or "#C" (a commit
// after "#C"), the version stored after each script as the creator stores it, the
// administrator's password at the end. Windows-1250 bytes, as the scripts are.
std::string isqlScript(const std::string& database)
{
    std::string out = "SET SQL DIALECT 1;\nCREATE DATABASE '" + database +
                      "' USER 'SYSDBA' DEFAULT CHARACTER SET WIN1250;\nSET AUTODDL OFF;\nSET TERM ^ ;\n";
    for (const std::string& path : mng::DatabaseCreator::scripts(scriptFolder())) {
        std::ifstream in(path, std::ios::binary);
        std::string line, pending;
        while (std::getline(in, line)) {
            while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32)
                line.pop_back();
            std::size_t b = 0;
            while (b < line.size() && static_cast<unsigned char>(line[b]) <= 32)
                ++b;
            const std::string t = line.substr(b);
            if (t == "#" || t == "#C") {
                if (!pending.empty())
                    out += pending + "^\n";
                pending.clear();
                if (t == "#C")
                    out += "COMMIT^\n";
            } else if (!t.empty() && t != "//") {
                pending += t + "\n";
            }
        }
        if (!pending.empty())
            out += pending + "^\nCOMMIT^\n";
        out += "UPDATE OR INSERT INTO VK_REJESTR (ID_SYSTEMU, DBVERSION) VALUES (512, '" + udb::scriptVersion(path) +
               "') MATCHING (ID_SYSTEMU)^\nCOMMIT^\n";
    }
    out += "UPDATE OP_OPER SET HASLO = 'x', STATUS = 'A' WHERE KOD_OPER = 1^\nCOMMIT^\n";
    return out;
}

double runIsql(const std::string& script, const std::string& database = {})
{
    const std::string cmd = "isql-fb -q -b -ch WIN1250 -i '" + script + "'" +
                            (database.empty() ? "" : " -user SYSDBA '" + database + "'") + " > /dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const double s = seconds(start);
    return rc == 0 ? s : -1;
}

// isql started, attached to an existing database and ended.
double isqlStartup(const std::string& folder, const std::string& database)
{
    const std::string script = folder + "/empty.sql";
    std::ofstream(script) << "SELECT 1 FROM RDB$DATABASE;\n";
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, runIsql(script, database));
    return best;
}

void BM_CreateBesideIsql(benchmark::State& state)
{
    const bool loaded = state.range(0) != 0;
    WorkFolder work;
    const std::string scripts = scriptFolder();
    double ours = 0, isql = 0, startup = -1;
    int n = 0;
    for (auto _ : state) {
        const std::string mine = work.path + "/nowa.fdb";
        const std::string theirs = work.path + "/isql.fdb";
        const std::string script = work.path + "/create.sql";
        std::ofstream(script, std::ios::binary) << isqlScript(theirs);
        std::unique_ptr<DiskLoad> load;
        if (loaded)
            load = std::make_unique<DiskLoad>(work.path, 2);
        auto start = std::chrono::steady_clock::now();
        mng::DatabaseCreator::create(mine, scripts, "Haslo#1");
        const double a = seconds(start);
        const double b = runIsql(script);
        if (b < 0) {
            state.SkipWithError("isql-fb failed");
            break;
        }
        if (startup < 0)
            startup = isqlStartup(work.path, theirs);
        load.reset();
        state.SetIterationTime(a);
        ours += a;
        isql += b - startup;
        ++n;
        fs::remove(theirs);
        fs::remove(mine);
    }
    if (n > 0) {
        state.counters["creator_ms"] = ours / n * 1000;
        state.counters["isql_ms"] = isql / n * 1000;
        state.counters["ratio"] = ours / isql;
    }
}

}  // namespace

// A quick run (CI) creates once, on the quiet disk only.
BENCHMARK(BM_CreateBesideIsql)
    ->ArgName("disk_load")
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->Arg(0);
        if (!growth::quickRun())
            b->Arg(1);
    })
    ->Iterations(growth::quickRun() ? 1 : 5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK_MAIN();
