// The Hann window with its coefficient table, kept for the last size used.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/Window.h"

namespace {

// One table for the program: the acquisition pass windows every channel at one size.
std::vector<float>& Table()
{
    static std::vector<float> table;
    return table;
}

const float* Coefficients(int32_t n)
{
    std::vector<float>& table = Table();
    if (static_cast<int32_t>(table.size()) != n) {
        const double theta = std::numbers::pi / (n / 2);
        table.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) table[i] = static_cast<float>(1 - std::cos(i * theta));
    }
    return table.data();
}

void Apply(float* __restrict data, const float* __restrict c, int32_t n)
{
    const int32_t half = n / 2;
    for (int32_t i = 0; i < half; ++i) data[i] *= c[i];
    float* __restrict tail = data + n - 1;
    for (int32_t i = 0; i < half; ++i) tail[-i] *= c[i];
}

} // namespace

void ApplyHann(float* data, int32_t n)
{
    Apply(data, Coefficients(n), n);
}

void ReleaseHannTable()
{
    std::vector<float>().swap(Table());
}
