// Statistics of the automatic measurements over the passes since a reset: for every
// value of the "ИЗМЕРЕНИЯ:" panel of every channel the current value, minimum, maximum,
// mean, standard deviation and count. A change of the timebase or of a channel's range
// starts them again, as the measured values then belong to another picture.
//
// May include: the standard library, dsp/Measurements.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct TMeasurements;

// Welford's running mean and squared deviations: no sum of squares that loses the
// variance of large values with small spread.
class TRunningStat {
public:
    void Add(double x);
    int64_t Count() const { return count_; }
    double Current() const { return current_; }
    double Min() const { return min_; }
    double Max() const { return max_; }
    double Mean() const { return mean_; }
    // The sample standard deviation (n - 1); none below two values.
    std::optional<double> Sigma() const;

private:
    int64_t count_ = 0;
    double current_ = 0, min_ = 0, max_ = 0, mean_ = 0, m2_ = 0;
};

// The values of the panel, in the order of its legend: F, T, Uпп, Uскз, tнар.
inline constexpr int kStatValues = 5;
inline constexpr int kStatChannels = 4;
std::array<std::optional<double>, kStatValues> StatValues(const TMeasurements& m);

// What the statistics were taken under; a different one restarts them.
struct TStatsCondition {
    double SampleRate = 0;  // the timebase's: its sweep over the record's points
    std::array<double, kStatChannels> Range{};
    int32_t SpecMode = 0;
    bool operator==(const TStatsCondition&) const = default;
};

class TMeasureStats {
public:
    // Restarts when the condition differs from the one the statistics were taken under.
    void Follow(const TStatsCondition& condition);
    // One pass's measurements of a channel; values that could not be measured are left out.
    void Add(int channel, const TMeasurements& m);
    void Reset();
    const TRunningStat& Of(int channel, int value) const { return stats_[channel][value]; }
    // Passes counted for the channel since the reset.
    int64_t Passes(int channel) const { return passes_[channel]; }

private:
    std::array<std::array<TRunningStat, kStatValues>, kStatChannels> stats_{};
    std::array<int64_t, kStatChannels> passes_{};
    std::optional<TStatsCondition> condition_;
};
