// The spectrum of a cosine as the program's Hann window and transform would give it,
// computed independently: a plain double-precision DFT of the windowed block.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

// n / 2 bins in dB relative to n / 2 (a unit cosine on a bin reads about 0 dB), plus
// `offset`. The window is 1 - cos(2 pi i / n) on the first half, mirrored onto the second.
inline std::vector<float> HannLineDb(int n, double bin, double offset = 0)
{
    const double pi = std::numbers::pi;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = std::cos(2 * pi * bin * i / n);
    const int half = n / 2;
    for (int i = 0; i < half; ++i) {
        const double w = 1 - std::cos(i * pi / half);
        x[i] *= w;
        x[n - 1 - i] *= w;
    }
    std::vector<float> db(half);
    for (int k = 0; k < half; ++k) {
        std::complex<double> sum;
        for (int i = 0; i < n; ++i) sum += x[i] * std::polar(1.0, -2 * pi * k * i / n);
        db[k] = float(20 * std::log10(std::abs(sum) / half) + offset);
    }
    return db;
}
