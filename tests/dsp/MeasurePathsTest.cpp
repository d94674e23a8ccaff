// The vector paths of the measurements against the plain sample-by-sample path, to the
// bit, on records that reach every branch of the fast code: long ones (the histogram
// reads a spread of samples), blocks cut short, non-finite samples in and at the end of
// blocks, samples exactly on the reference levels, float sums that overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "dsp/ColumnScan.h"
#include "dsp/Measurements.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<float> NoisySine(size_t n, double periods, double noise, double amp = 1)
{
    std::vector<float> v(n);
    uint32_t s = 77;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1664525u + 1013904223u;
        const double jitter = noise * (double(s >> 8) / double(1 << 24) - 0.5);
        v[i] = float(amp * (std::sin(2 * std::numbers::pi * periods * double(i) / double(n)) + jitter));
    }
    return v;
}

// A square wave between 0 and 1 climbing through twenty steps on each edge: many
// samples fall exactly on the 10, 40, 50, 60 and 90 % levels.
std::vector<float> Staircase(size_t n)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t t = i % 100;
        v[i] = t < 20 ? float(t) / 20 : t < 50 ? 1.0f : t < 70 ? float(70 - t) / 20 : 0.0f;
    }
    return v;
}

// A square wave between 0 and 1 with a little noise that switches on samples shift,
// shift + run, shift + 2 run, ...: with run a whole number of blocks, on a block's first
// sample (shift 0) or on its last (shift 63).
std::vector<float> SwitchingAtBlockEdges(size_t n, size_t run, size_t shift)
{
    std::vector<float> v = NoisySine(n, 1, 0.01, 0.01);
    for (size_t i = 0; i < n; ++i) v[i] += float((i + run - shift) / run % 2);
    return v;
}

// Plateaus a block long on the reference levels themselves (0, 10, 40, 50, 60, 90, 100 %
// of 0 .. 1), up and down: every block lies in one band, and the band of each differs
// from that of the sample before it.
std::vector<float> LevelsABlockEach(size_t n)
{
    const float steps[] = {0, 0.1f, 0.4f, 0.5f, 0.6f, 0.9f, 1, 0.9f, 0.6f, 0.5f, 0.4f, 0.1f};
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = steps[i / 64 % std::size(steps)];
    return v;
}

// Ramps of 40 samples between plateaus of 60 with a little noise, some edges stopping
// short: at 70 % (past the hysteresis, never to 90 %) or back down at 30 % (never to 10 %),
// so that edges wait for a reference crossing that does not come or comes only later.
std::vector<float> RuntPulses(size_t n)
{
    const float targets[] = {1, 0, 0.7f, 0, 1, 0.3f, 1, 0.3f, 0.7f, 0.3f, 1, 0};
    std::vector<float> v = NoisySine(n, 3, 0.02, 0.01);
    float from = 0;
    for (size_t i = 0, step = 0; i < n; ++step) {
        const float to = targets[step % std::size(targets)];
        for (size_t t = 0; t < 100 && i < n; ++t, ++i) v[i] += t < 40 ? from + (to - from) * float(t) / 40 : to;
        from = to;
    }
    return v;
}

// Two states made of the floats nearest to edges of the level histogram's bins between
// 0 and 3.7 (edges 32 and 123 of 128), and the float below each: float arithmetic puts
// those edge samples in the bin below, double arithmetic on the edge.
std::vector<float> OnBinEdges(size_t n)
{
    const float top = 3.7f;
    const float low = float(32 * double(top) / 128), high = float(123 * double(top) / 128);
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        const float edge = i / 64 % 2 ? high : low;
        v[i] = i % 5 < 3 ? edge : std::nextafter(edge, 0.0f);
    }
    v[0] = 0;
    v[1] = top;
    return v;
}

std::vector<float> With(std::vector<float> v, const std::function<void(std::vector<float>&)>& change)
{
    change(v);
    return v;
}

struct Record {
    std::string name;
    std::vector<float> samples;
};

std::vector<Record> Records()
{
    return {
        {"long sine, few periods", NoisySine(200000, 5, 0.02)},
        {"long sine, many periods", NoisySine(150001, 900, 0.02)},
        {"noisy sine, odd length", NoisySine(4099, 7, 0.1)},
        {"staircase", Staircase(5000)},
        {"staircase, scaled", With(Staircase(3001), [](auto& v) { for (float& x : v) x = 3 * x - 1.3f; })},
        {"ramp", With(std::vector<float>(1000), [](auto& v) { for (size_t i = 0; i < v.size(); ++i) v[i] = float(i % 250); })},
        {"three samples", {0, 1, 0}},
        {"short", NoisySine(63, 2, 0.01)},
        {"one block", NoisySine(64, 2, 0.01)},
        {"one block and one", NoisySine(65, 2, 0.01)},
        {"two blocks and a bit", NoisySine(131, 3, 0.01)},
        {"whole groups of blocks only", NoisySine(2048, 3, 0.01)},
        {"NaN and inf scattered", With(NoisySine(6000, 12, 0.05), [](auto& v) {
             for (size_t i = 5; i < v.size(); i += 97) v[i] = i % 2 ? kNaN : (i % 3 ? kInf : -kInf);
         })},
        {"NaN ends blocks", With(NoisySine(4096, 9, 0.02), [](auto& v) {
             for (size_t i = 63; i < v.size(); i += 64 * 3) v[i] = kNaN;
         })},
        {"a block of NaN", With(NoisySine(2048, 4, 0.02), [](auto& v) {
             for (size_t i = 640; i < 704; ++i) v[i] = kNaN;
         })},
        {"starts with NaN", With(NoisySine(1000, 3, 0.02), [](auto& v) {
             for (size_t i = 0; i < 150; ++i) v[i] = kNaN;
         })},
        {"squares overflow floats", NoisySine(3000, 6, 0.05, 1e20)},
        {"near the float limit", NoisySine(2000, 4, 0.01, 3e38)},
        {"signed zeros", With(std::vector<float>(700), [](auto& v) {
             for (size_t i = 0; i < v.size(); ++i) v[i] = (i / 50) % 2 ? 1.0f : (i % 2 ? -0.0f : 0.0f);
         })},
        {"flat", std::vector<float>(777, 2.5f)},
        {"switching on blocks' first samples", SwitchingAtBlockEdges(20000, 5 * 64, 0)},
        {"switching on blocks' last samples", SwitchingAtBlockEdges(20011, 7 * 64, 63)},
        {"switching after a block that ends in NaN", With(SwitchingAtBlockEdges(20000, 5 * 64, 0), [](auto& v) {
             for (size_t i = 5 * 64 - 1; i < v.size(); i += 5 * 64) v[i] = kNaN;  // just before each switch
         })},
        {"plateaus on the levels, a block each", LevelsABlockEach(12345)},
        {"runt pulses", RuntPulses(30001)},
        {"samples on the bins' edges", OnBinEdges(6000)},
        {"long, NaN and inf in many groups", With(NoisySine(140001, 40, 0.02), [](auto& v) {
             for (size_t i = 700; i < v.size(); i += 1001) v[i] = i % 2 ? kNaN : kInf;
         })},
        // Every sixteenth sample goes to the histogram, picked from the registers, and by
        // the plain picker in the groups that hold a NaN.
        {"a million samples, NaN in a few groups", With(NoisySine(1000000, 30, 0.02), [](auto& v) {
             for (size_t i = 5000; i < v.size(); i += 99991) v[i] = kNaN;
         })},
    };
}

bool Same(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value()) return false;
    return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

void ExpectSame(const TMeasurements& want, const TMeasurements& got)
{
    const struct {
        const char* name;
        std::optional<double> TMeasurements::*field;
    } fields[] = {
        {"min", &TMeasurements::Min}, {"max", &TMeasurements::Max},
        {"peak-to-peak", &TMeasurements::PeakToPeak}, {"low", &TMeasurements::Low},
        {"high", &TMeasurements::High}, {"amplitude", &TMeasurements::Amplitude},
        {"frequency", &TMeasurements::Frequency}, {"period", &TMeasurements::Period},
        {"width", &TMeasurements::PositiveWidth}, {"duty", &TMeasurements::DutyCycle},
        {"rise", &TMeasurements::RiseTime}, {"fall", &TMeasurements::FallTime},
        {"mean", &TMeasurements::Mean}, {"rms", &TMeasurements::Rms},
    };
    for (const auto& f : fields)
        EXPECT_TRUE(Same(want.*f.field, got.*f.field))
            << f.name << ": " << (want.*f.field).value_or(-999) << " vs " << (got.*f.field).value_or(-999);
}

TEST(Measurements, EveryPathGivesThePlainResult)
{
    for (const Record& r : Records()) {
        SCOPED_TRACE(r.name);
        const TMeasurements plain = MeasureOn(TScanPath::Scalar, r.samples, 1e6);
        for (const TScanPath path : {TScanPath::Sse2, TScanPath::Avx2}) {
            if (!ScanPathAvailable(path)) continue;
            SCOPED_TRACE(int(path));
            ExpectSame(plain, MeasureOn(path, r.samples, 1e6));
        }
        ExpectSame(plain, Measure(r.samples, 1e6));
    }
    // The records reach what they are meant to: transitions found, and levels both ways.
    const TMeasurements sine = MeasureOn(TScanPath::Scalar, NoisySine(150001, 900, 0.02), 1e6);
    ASSERT_TRUE(sine.Frequency.has_value());
    EXPECT_NEAR(*sine.Frequency * 150001 / 1e6, 900, 1);
    EXPECT_TRUE(MeasureOn(TScanPath::Scalar, Staircase(5000), 1e6).RiseTime.has_value());
    EXPECT_TRUE(MeasureOn(TScanPath::Scalar, RuntPulses(30001), 1e6).FallTime.has_value());
}

} // namespace
