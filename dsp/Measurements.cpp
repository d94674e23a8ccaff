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

namespace {

TMeasurements MeasureWith(TScanPath path, std::span<const float> x, double rate, TBlockScan& scan)
{
    TMeasurements m;
    if (x.size() < kMinSamples || !(rate > 0) || !std::isfinite(rate)) return m;
    m.SampleInterval = 1 / rate;
    const size_t stride = HistogramStride(x.size());
    ScanBlocks(path, x, stride, scan);
    const double lo = scan.Lo, hi = scan.Hi;
    if (scan.Finite < kMinSamples || !std::isfinite(hi - lo)) return m;
    m.Min = lo;
    m.Max = hi;
    m.PeakToPeak = hi - lo;
    if (hi == lo) {  // flat: no states, no transitions
        SetMeanAndRms(m, SumRange(x, scan, 0, x.size()));
        return m;
    }
    const std::span<const float> h = stride > 1 ? std::span<const float>(scan.Sampled) : x;
    const TLevels l = StateLevels(path, h, lo, hi);
    m.Low = l.Low;
    m.High = l.High;
    m.Amplitude = l.High - l.Low;
    if (!l.Apart) {  // one state: whatever crosses its levels is noise
        SetMeanAndRms(m, SumRange(x, scan, 0, x.size()));
        return m;
    }
    const TCrossings c = FindCrossings(path, x, scan.Blocks, scan.Finite == double(x.size()), l.Low, l.High);
    SetTimings(m, c, rate);
    const auto span = WholePeriods(c);
    SetMeanAndRms(m, span ? SumRange(x, scan, size_t(std::ceil(span->first)), size_t(std::ceil(span->second)))
                          : SumRange(x, scan, 0, x.size()));
    return m;
}

} // namespace

// The pass's buffers are kept from call to call on each thread, so that a record as long as
// the last one costs no allocation; those of an uncommonly long record are let go after it.
TMeasurements MeasureOn(TScanPath path, std::span<const float> x, double rate)
{
    constexpr size_t kKeptBlocks = (size_t(1) << 24) / kMeasureBlock;
    thread_local TBlockScan scan;
    const TMeasurements m = MeasureWith(path, x, rate, scan);
    if (scan.Blocks.size() > kKeptBlocks) scan = TBlockScan{};
    return m;
}
