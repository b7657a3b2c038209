// What the Windows benchmarks share: a clock in seconds, and the quantiles
// they report (median, p25, p75).
#pragma once

#include <windows.h>

#include <vector>

inline double seconds_now()
{
    static LARGE_INTEGER frequency{};
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart / (double)frequency.QuadPart;
}

// The value below which the given share of the sorted values lies, with
// linear interpolation between neighbours.
inline double quantile(const std::vector<double> &sorted, double share)
{
    double position = share * (double)(sorted.size() - 1);
    size_t below = (size_t)position;
    if (below + 1 >= sorted.size())
        return sorted.back();
    double fraction = position - (double)below;
    return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}
