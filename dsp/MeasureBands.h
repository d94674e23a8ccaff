// The bands between the reference levels of a transition search, for float samples: a
// sample enters another band exactly when it lies on another side of some level than
// the sample before it, so only those samples need the search's attention.
//
// May include: the standard library, dsp/MeasureBlocks.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "dsp/MeasureBlocks.h"

inline constexpr int kBandLevels = 5;

class TBands {
public:
    // `levels` ascending; a float v is at or above level l exactly when v >= l in double.
    TBands(TScanPath path, std::span<const double, kBandLevels> levels);

    // How many levels lie at or below v.
    int Band(float v) const
    {
        int band = 0;
        for (float l : at_) band += v >= l ? 1 : 0;
        return band;
    }
    // True when every value of [lo, hi] lies in `band`.
    bool Holds(int band, float lo, float hi) const
    {
        return lo >= below_[size_t(band)] && hi < above_[size_t(band)];
    }

    // For each level, bit i set when block[i] is at or above it; the block holds
    // kMeasureBlock finite samples between lo and hi, so only the levels between them
    // need a look at the samples.
    std::array<uint64_t, kBandLevels> Above(const float* block, float lo, float hi) const
    {
        std::array<uint64_t, kBandLevels> above{};
        for (size_t k = 0; k < at_.size(); ++k)
            above[k] = lo >= at_[k] ? ~uint64_t(0) : hi < at_[k] ? 0 : above_fn_(block, at_[k]);
        return above;
    }

private:
    std::array<float, kBandLevels> at_{};  // the smallest float at or above each level
    std::array<float, kBandLevels + 1> below_{}, above_{};  // the bounds of each band
    uint64_t (*above_fn_)(const float*, float);
};
