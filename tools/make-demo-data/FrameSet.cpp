/*
 * Walks through the demo frames by range, sweep, channel and frame number, generates the samples
 * of each and hands them to a callback. The peak of each frame also goes through the automatic
 * ranging, and a range it would move to joins the list that the same loop is still working
 * through. Step texts serve as identities: they form the frame name, the name seeds the noise, and
 * ranges are compared by text.
 */
#include "tools/make-demo-data/FrameSet.h"

#include <QByteArray>
#include <cmath>

#include "acquisition/AutoRange.h"
#include "instrument/Demo.h"
#include "tools/make-demo-data/BenchSignal.h"
#include "wavelib/Engine.h"

namespace {

// The 10^d x mantissa x 1e-8 ladders of the step buttons, between two limits.
std::vector<double> Ladder(std::initializer_list<double> mantissas, double lo, double hi)
{
    std::vector<double> steps;
    for (int d = 0; d < 12; ++d)
        for (double m : mantissas) {
            // The product can miss a limit by a rounding error, so the bounds are widened by 1e-9
            // of their value; 10^2 x 2 x 1e-8 must still count as 2e-6.
            const double v = std::pow(10.0, d) * m * 1e-8;
            if (v >= lo * (1 - 1e-9) && v <= hi * (1 + 1e-9)) steps.push_back(v);
        }
    return steps;
}

// Ranges whose texts agree would share their frame names, so the text decides, not the value.
bool Known(const std::vector<TStepText>& list, const QString& text)
{
    for (const auto& s : list)
        if (s.Text == text) return true;
    return false;
}

} // namespace

std::vector<TStepText> DemoSweeps()
{
    std::vector<TStepText> out;
    for (double t : Ladder({1, 2, 5}, 2e-6, 0.02))
        out.push_back({FormatWithPrefix(t, 3, true) + "с", t});
    return out;
}

QString RangeText(double volts) { return FormatWithPrefix(volts, 6, true) + "В"; }

std::vector<TStepText> LadderRanges()
{
    std::vector<TStepText> out;
    for (double r : Ladder({1, 2, 4, 8}, 0.2, 4)) out.push_back({RangeText(r), r});
    return out;
}

uint32_t FrameSeed(const QString& name)
{
    uint32_t h = 2166136261u;  // FNV-1a
    // The cast keeps bytes above 127, as in Cyrillic letters, from being sign-extended where char
    // is signed.
    for (char c : name.toUtf8()) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

std::vector<TStepText> VisitFrames(const TFrameVisit& visit, int maxRanges)
{
    const std::vector<TStepText> sweeps = DemoSweeps();
    std::vector<TStepText> ranges = LadderRanges();
    for (size_t r = 0; r < ranges.size(); ++r) {
        const TStepText range = ranges[r];  // the list may grow below
        for (const auto& sweep : sweeps)
            for (int ch = 0; ch < 2; ++ch)
                for (int f = 0; f < kDemoFrames; ++f) {
                    const QString name = DemoFrameName(sweep.Text, range.Text, ch, f);
                    const auto samples =
                        BenchFrame(ch, sweep.Value, range.Value, f, FrameSeed(name));
                    visit(range, sweep, ch, f, samples);
                    // The scale is volts per division and a range is four divisions: 0.2 V
                    // compares as 0.05.
                    const double scale = AruScale(AruPeak(samples.data(), kFrameSamples));
                    if (!AruChanges(scale, range.Value / 4)) continue;
                    const QString next = RangeText(4 * scale);
                    if (Known(ranges, next)) continue;
                    // The callback has already received the frames up to this point; the empty
                    // result only reports that the limit was hit.
                    if (static_cast<int>(ranges.size()) >= maxRanges) return {};
                    ranges.push_back({next, 4 * scale});
                }
    }
    return ranges;
}
