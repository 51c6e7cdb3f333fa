#pragma once

// Timing for the benchmark programs, which are not tests.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

struct Timing
{
    double bestMs;
    double medianMs;
};

// Runs `work` once and adds the milliseconds it took to `times`.
inline void timeOnce(std::vector<double> &times, const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
}

// The best and the median of times taken; sorts them.
inline Timing summarize(std::vector<double> &times)
{
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

inline Timing measure(int repetitions, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i)
        timeOnce(times, work);
    return summarize(times);
}
