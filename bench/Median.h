// The median time of a few runs of a piece of code, in nanoseconds: the figure each
// benchmark sets against its reference measured in the same run.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

template <class F>
double MedianNs(F&& run, int repeats = 31)
{
    std::vector<double> t;
    for (int i = 0; i < repeats; ++i) {
        const auto a = std::chrono::steady_clock::now();
        run();
        t.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a).count());
    }
    std::nth_element(t.begin(), t.begin() + repeats / 2, t.end());
    return t[size_t(repeats / 2)];
}
