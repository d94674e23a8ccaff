/*
 * Keeps running statistics of five measured values per channel over passes, without storing the
 * values. Follow starts them afresh when the condition differs from the last one, so it belongs
 * before the Add of a pass.
 */
#include "acquisition/MeasureStats.h"

#include <algorithm>
#include <cmath>

#include "dsp/Measurements.h"

void TRunningStat::Add(double x)
{
    if (!std::isfinite(x)) return;
    current_ = x;
    if (count_ == 0 || x < min_) min_ = x;
    if (count_ == 0 || x > max_) max_ = x;
    ++count_;
    const double delta = x - mean_;
    mean_ += delta / double(count_);
    // Welford's update, with the deviations before and after the mean moves: 2 then 4 give mean 3,
    // m2_ 2 * 1 = 2 and a sigma of about 1.41.
    m2_ += delta * (x - mean_);
}

std::optional<double> TRunningStat::Sigma() const
{
    if (count_ < 2) return std::nullopt;
    return std::sqrt(std::max(0.0, m2_ / double(count_ - 1)));
}

std::array<std::optional<double>, kStatValues> StatValues(const TMeasurements& m)
{
    return {m.Frequency, m.Period, m.PeakToPeak, m.Rms, m.RiseTime};
}

void TMeasureStats::Follow(const TStatsCondition& condition)
{
    if (condition_ && *condition_ == condition) return;
    Reset();
    condition_ = condition;
}

void TMeasureStats::Add(int channel, const TMeasurements& m)
{
    if (channel < 0 || channel >= kStatChannels) return;
    const auto values = StatValues(m);
    for (int v = 0; v < kStatValues; ++v)
        if (values[v]) stats_[channel][v].Add(*values[v]);
    // Counts the pass even when some values could not be measured.
    ++passes_[channel];
}

void TMeasureStats::Reset()
{
    stats_ = {};
    passes_ = {};
}
