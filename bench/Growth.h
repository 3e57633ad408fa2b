#pragma once
// Growth benchmarks: how an operation's time grows with the size of its work (the exponent k
// of time ~ size^k between two sizes) and the peak memory of one size.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

namespace growth {

// A short run (CI): each benchmark at its smaller sizes, once.
inline bool quickRun()
{
    const char* q = std::getenv("VELMORA_BENCH_QUICK");
    return q && *q && std::string(q) != "0";
}

// A size of the full run, or the smaller one of a quick run.
inline int sized(int full, int quick) { return quickRun() ? quick : full; }

// Forgets the process's peak of resident memory (Linux), so that peakMB gives the peak of
// what runs after.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak of resident memory since the last resetPeak (or the start), in MB.
inline double peakMB()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("VmHWM:", 0) != 0)
            continue;
        std::size_t b = line.find_first_of("0123456789");
        long kb = 0;
        if (b != std::string::npos)
            std::from_chars(line.data() + b, line.data() + line.size(), kb);
        return double(kb) / 1024.0;
    }
    return 0.0;
}

// The exponent k of t ~ n^k between two measured sizes.
inline double exponent(double n1, double t1, double n2, double t2)
{
    return std::log(t2 / t1) / std::log(n2 / n1);
}

// The times of the operations measured so far, by name and size.
inline std::map<std::string, std::map<long, double>>& times()
{
    static std::map<std::string, std::map<long, double>> t;
    return t;
}

// Records the time of one size of an operation and sets the run's counters: k against the
// next smaller size measured, and k_from_<n> against a given base size when both are known.
inline void record(benchmark::State& state, const std::string& operation, long n, double seconds,
                   long base = 0)
{
    auto& t = times()[operation];
    t[n] = seconds;
    auto it = t.find(n);
    if (it != t.begin()) {
        auto prev = std::prev(it);
        state.counters["k"] = exponent(double(prev->first), prev->second, double(n), seconds);
    }
    if (base && base < n)
        if (auto b = t.find(base); b != t.end())
            state.counters["k_from_" + std::to_string(base)] = exponent(double(base), b->second, double(n), seconds);
}

}  // namespace growth
