// 1 000 000 generated payment titles through the budget title test (no look-up), beside a
// plain loop over the same titles that only looks for "==". Target: under 0.5 s.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tlfin/marker/BudgetMarker.h"

int main() {
    constexpr int kTitles = 1000000;
    std::vector<std::string> titles;
    titles.reserve(kTitles);
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < kTitles; ++i) {
        const unsigned r = next();
        std::string t = "Opłata za lokal nr " + std::to_string(r % 997) + " czynsz";
        switch (r % 4) {
            case 0: t += " ==20" + std::to_string(10 + r % 15) + "_" + std::to_string(1 + r % 9) + "_" +
                          std::to_string(r % 100000) + "== marzec";
                break;
            case 1: t += " ==2010_3_x==";
                break;
            case 2: t = "a==b " + t;
                break;
            default: break;
        }
        titles.push_back(std::move(t));
    }

    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    long plain = 0;
    for (const std::string& t : titles) plain += t.find("==") != std::string::npos;
    auto t1 = Clock::now();
    long marked = 0;
    for (const std::string& t : titles) marked += tlfin::parseBudgetMarker(t);
    auto t2 = Clock::now();

    const double plainS = std::chrono::duration<double>(t1 - t0).count();
    const double testS = std::chrono::duration<double>(t2 - t1).count();
    const long plainMs = static_cast<long>(plainS * 1000.0 + 0.5);
    const long testMs = static_cast<long>(testS * 1000.0 + 0.5);
    std::printf("titles: %d, with \"==\": %ld, marked: %ld\n", kTitles, plain, marked);
    std::printf("plain loop: %ld ms, title test: %ld ms (target under 500 ms)\n", plainMs, testMs);
    return testS < 0.5 ? 0 : 1;
}
