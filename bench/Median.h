#pragma once
// The median of a run's per-iteration figures: one iteration disturbed by other work on the
// machine does not move it.
#include <algorithm>
#include <vector>

inline double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
