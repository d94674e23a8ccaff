#include "dsp/Measurements.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/ColumnScan.h"
#include "dsp/MeasureBlocks.h"
#include "dsp/MeasureCrossings.h"
#include "dsp/MeasureLevels.h"

namespace {

constexpr size_t kMinSamples = 3;
constexpr size_t kHistogramSamples = 65536;  // enough for the levels, whatever the record

struct Extremes {
    double Lo, Hi, Finite;
};

Extremes FromBlocks(const std::vector<TBlockStats>& blocks)
{
    Extremes e{INFINITY, -INFINITY, 0};
    for (const TBlockStats& b : blocks) {
        e.Lo = std::min<double>(e.Lo, b.Lo);
        e.Hi = std::max<double>(e.Hi, b.Hi);
        e.Finite += b.Finite;
    }
    return e;
}

// The histogram reads at most kHistogramSamples samples, evenly spread.
size_t HistogramStride(size_t n) { return std::max<size_t>(1, (n + kHistogramSamples - 1) / kHistogramSamples); }

void SetMeanAndRms(TMeasurements& m, const TSums& s)
{
    if (s.Count == 0) return;
    m.Mean = s.Sum / s.Count;
    m.Rms = std::sqrt(std::max(0.0, s.SumSq / s.Count));
}

// Periods from the direction with more mid-reference crossings; the span of whole
// periods, in samples, or none.
std::optional<std::pair<double, double>> WholePeriods(const TCrossings& c)
{
    const TEdges& e = c.Rising.Count >= c.Falling.Count ? c.Rising : c.Falling;
    if (e.Count < 2) return std::nullopt;
    return std::pair{e.First, e.Last};
}

void SetTimings(TMeasurements& m, const TCrossings& c, double rate)
{
    const auto span = WholePeriods(c);
    if (span) {
        const TEdges& e = c.Rising.Count >= c.Falling.Count ? c.Rising : c.Falling;
        const double period = (span->second - span->first) / double(e.Count - 1) / rate;
        if (period > 0) {
            m.Period = period;
            m.Frequency = 1 / period;
        }
    }
    if (c.Widths > 0) m.PositiveWidth = c.WidthSum / c.Widths / rate;
    if (m.PositiveWidth && m.Period) m.DutyCycle = *m.PositiveWidth / *m.Period;
    if (c.Rises > 0) m.RiseTime = c.RiseSum / c.Rises / rate;
    if (c.Falls > 0) m.FallTime = c.FallSum / c.Falls / rate;
}

} // namespace

TMeasurements Measure(std::span<const float> x, double rate)
{
    return MeasureOn(ActiveScanPath(), x, rate);
}

TMeasurements MeasureOn(TScanPath path, std::span<const float> x, double rate)
{
    TMeasurements m;
    if (x.size() < kMinSamples || !(rate > 0) || !std::isfinite(rate)) return m;
    m.SampleInterval = 1 / rate;
    const size_t stride = HistogramStride(x.size());
    std::vector<float> sampled;
    const std::vector<TBlockStats> blocks = ScanBlocks(path, x, stride, sampled);
    const Extremes e = FromBlocks(blocks);
    if (e.Finite < kMinSamples || !std::isfinite(e.Hi - e.Lo)) return m;
    m.Min = e.Lo;
    m.Max = e.Hi;
    m.PeakToPeak = e.Hi - e.Lo;
    if (e.Hi == e.Lo) {  // flat: no states, no transitions
        SetMeanAndRms(m, SumRange(x, blocks, 0, x.size()));
        return m;
    }
    const std::span<const float> h = stride > 1 ? std::span<const float>(sampled) : x;
    const TLevels l = StateLevels(path, h, e.Lo, e.Hi);
    m.Low = l.Low;
    m.High = l.High;
    m.Amplitude = l.High - l.Low;
    if (!l.Apart) {  // one state: whatever crosses its levels is noise
        SetMeanAndRms(m, SumRange(x, blocks, 0, x.size()));
        return m;
    }
    const TCrossings c = FindCrossings(path, x, blocks, l.Low, l.High);
    SetTimings(m, c, rate);
    const auto span = WholePeriods(c);
    SetMeanAndRms(m, span ? SumRange(x, blocks, size_t(std::ceil(span->first)), size_t(std::ceil(span->second)))
                          : SumRange(x, blocks, 0, x.size()));
    return m;
}
