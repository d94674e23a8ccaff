/*
 * Checks the demo frames on disk as data: that the set is complete, that automatic ranging comes
 * to rest on it, that the signals have the intended shapes, and that the generator reproduces the
 * files byte for byte. A frame is addressed by sweep, range, channel and frame number, which
 * together make its file name. The ranges are read from the names on disk, so the completeness and
 * ranging tests follow the set that is there. Ranging is replayed without a window, through the
 * same range functions and a cache of frame peaks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <numbers>

#include "acquisition/AutoRange.h"
#include "controls/Ladders.h"
#include "instrument/Demo.h"
#include "instrument/DemoTones.h"
#include "wavelib/Engine.h"

namespace {

// The build has to define this macro as a string literal, since QStringLiteral accepts nothing
// else.
const QString kData = QStringLiteral(W5_DEMO_DATA_DIR);
const QStringList kSweeps = {"2 мкс", "5 мкс", "10 мкс", "20 мкс", "50 мкс", "100 мкс", "200 мкс",
                             "500 мкс", "1 мс", "2 мс", "5 мс", "10 мс", "20 мс"};
const QStringList kLadder = {"200 мВ", "400 мВ", "800 мВ", "1 В", "2 В", "4 В"};

// The range texts that occur in the names of the shipped frames.
QStringList ShippedRanges()
{
    QSet<QString> ranges;
    // The range stands between the first '&' and the next '!' of a name. The set drops repeats,
    // and because its order is not fixed the list is sorted afterwards.
    for (const QString& name : QDir(kData).entryList(QDir::Files))
        ranges.insert(name.section('&', 1).section('!', 0, 0));
    QStringList out(ranges.begin(), ranges.end());
    out.sort();
    return out;
}

// The inverse of RangeVolts(text) / 4 in SettledRange: a scale of 0.05 gives 0.2 V, "200 мВ". The
// text becomes part of a file name, so it must be spelled exactly as the shipped names are.
QString AutoRangeText(double scale) { return FormatWithPrefix(4 * scale, 6, true) + "В"; }

// Peaks of the shipped frames by name, each file read once.
class Peaks {
public:
    // -1 when the frame is missing or unreadable.
    double Of(const QString& sweep, const QString& range, int ch, int f)
    {
        const QString name = DemoFrameName(sweep, range, ch, f);
        auto it = peaks_.find(name);
        if (it != peaks_.end()) return *it;
        std::unique_ptr<TDemoBuf> buf;
        double peak = -1;
        if (ReadDemoFrame(QDir(kData).filePath(name), buf))
            peak = AruPeak(buf->Data.data(), buf->Count);
        // A missing frame is remembered too, as -1, so its file is not tried again.
        peaks_.insert(name, peak);
        return peak;
    }

private:
    QMap<QString, double> peaks_;
};

TEST(DemoData, EveryTimebaseAndRangeHasTenFramesPerChannel)
{
    const QStringList ranges = ShippedRanges();
    for (const QString& r : kLadder) EXPECT_TRUE(ranges.contains(r)) << r.toStdString();
    // Bad frames are collected and reported once with the first name, instead of one failure for
    // each file.
    QStringList bad;
    for (const QString& sweep : kSweeps)
        for (const QString& range : ranges)
            for (int ch = 0; ch < 2; ++ch)
                for (int f = 0; f < kDemoFrames; ++f) {
                    const QString path = DemoFramePath(kData, sweep, range, ch, f);
                    std::unique_ptr<TDemoBuf> buf;
                    // The 1000 samples must span the sweep exactly, so rate times sweep duration
                    // has to come to 1000 again.
                    const bool ok = ReadDemoFrame(path, buf) && buf->Count == 1000
                                    && std::abs(buf->Rate * SweepSeconds(sweep) - 1000) < 1e-3;
                    if (!ok) bad << DemoFrameName(sweep, range, ch, f);
                }
    EXPECT_TRUE(bad.isEmpty()) << bad.size() << " bad, first " << bad.value(0).toStdString();
}

// The cycle's automatic ranging, pass after pass from a start range; the range text
// where it rests, or an empty text when it has not come to rest after 60 passes.
QString SettledRange(Peaks& peaks, const QString& sweep, int ch, const QString& start)
{
    QString text = start;
    double scale = RangeVolts(start) / 4;
    // Stays at -1 when the start range already fits, and the start text is then returned
    // unchanged.
    int lastChange = -1;
    for (int pass = 0; pass < 60; ++pass) {
        const double peak = peaks.Of(sweep, text, ch, pass % kDemoFrames);
        // This text is no range, so the caller's check fails and prints the name of the frame that
        // is missing.
        if (peak < 0) return "missing " + DemoFrameName(sweep, text, ch, pass % kDemoFrames);
        const double next = AruScale(peak);
        if (!AruChanges(next, scale)) continue;
        scale = next;
        text = AutoRangeText(scale);
        lastChange = pass;
    }
    // A last change before pass 50 leaves at least ten passes without one, so the range has held
    // over the changing frames and not just for a single one.
    return lastChange < 50 ? text : QString();
}

TEST(DemoData, AutomaticRangingStaysOnShippedFramesAndComesToRest)
{
    Peaks peaks;
    const QStringList ranges = ShippedRanges();
    for (const QString& sweep : kSweeps) {
        QString rest[2];
        for (int ch = 0; ch < 2; ++ch)
            for (const QString& start : ranges) {
                const QString settled = SettledRange(peaks, sweep, ch, start);
                SCOPED_TRACE(QString("%1, channel %2, from %3").arg(sweep).arg(ch + 1).arg(start)
                                 .toStdString());
                ASSERT_TRUE(ranges.contains(settled)) << settled.toStdString();
                // The first start range sets the reference. Every other start must end on the same
                // range, so the resting place does not depend on where ranging began.
                if (rest[ch].isEmpty()) rest[ch] = settled;
                EXPECT_EQ(settled, rest[ch]);
            }
        // Both channels rest on one range, so that the common scale clips neither.
        EXPECT_EQ(rest[0], rest[1]) << sweep.toStdString();
    }
}

// The strongest component of a frame, in periods per frame: the peak of a Hann-windowed
// spectrum, refined between its neighbours.
double MainPeriods(const std::vector<float>& x)
{
    const size_t n = x.size();
    double mean = 0;
    for (float v : x) mean += v;
    // Without removing the mean, a constant offset would leak through the window into the lowest
    // bins and could pass for the main component.
    mean /= double(n);
    std::vector<double> cosine(n), sine(n), windowed(n);
    for (size_t i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * double(i) / double(n);
        cosine[i] = std::cos(a);
        sine[i] = std::sin(a);
        windowed[i] = (0.5 - 0.5 * cosine[i]) * (x[i] - mean);
    }
    std::vector<double> power(n / 2);
    for (size_t k = 1; k < n / 2; ++k) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
            // The tables hold one full turn, and the angle for bin k at sample i is k * i steps of
            // it, so the remainder modulo n finds the value without another call to cos or sin.
            re += windowed[i] * cosine[k * i % n];
            im -= windowed[i] * sine[k * i % n];
        }
        power[k] = re * re + im * im;
    }
    size_t best = 1;
    // The search starts at bin 1 and ends one short of the last, so best - 1 and best + 1 are
    // valid indices below.
    for (size_t k = 2; k + 1 < n / 2; ++k)
        if (power[k] > power[best]) best = k;
    // The small constant keeps the logarithm finite when a neighbour is zero, as power[0] is,
    // which is never computed.
    const double l = std::log(power[best - 1] + 1e-30), c = std::log(power[best]),
                 r = std::log(power[best + 1] + 1e-30);
    // The top of a parabola through the three logarithms. With l = 0, c = 2 and r = 1 the shift is
    // 0.5 * -1 / -3, about +0.17 towards the stronger neighbour; equal neighbours give no shift.
    return double(best) + 0.5 * (l - r) / (l - 2 * c + r);
}

double Rms(const std::vector<float>& x)
{
    double sum = 0;
    for (float v : x) sum += double(v) * v;
    return std::sqrt(sum / double(x.size()));
}

TEST(DemoData, EveryTimebaseShowsAFewWholePeriodsOfTwoShapesAtTheDefaultRange)
{
    const QString range = "200 мВ";  // where "20 мВ" of a first start lands
    for (const QString& sweep : kSweeps)
        for (int ch = 0; ch < 2; ++ch) {
            SCOPED_TRACE(QString("%1, channel %2").arg(sweep).arg(ch + 1).toStdString());
            // Cycles per second times the seconds of a frame give periods per frame, the unit
            // MainPeriods returns.
            const double expected = DemoToneHz(ch, SweepSeconds(sweep)) * SweepSeconds(sweep);
            for (int f = 0; f < kDemoFrames; ++f) {
                std::unique_ptr<TDemoBuf> buf;
                ASSERT_TRUE(ReadDemoFrame(DemoFramePath(kData, sweep, range, ch, f), buf));
                const double peak = AruPeak(buf->Data.data(), buf->Count);
                EXPECT_LT(peak, RangeVolts(range)) << "frame " << f << " leaves the screen";
                // The peak is checked in every frame, but the transform costs n × n / 2 steps and
                // is limited to the first two.
                if (f > 1) continue;  // the spectrum of two frames tells the shape
                const double periods = MainPeriods(buf->Data);
                EXPECT_GE(periods, 2);
                EXPECT_LE(periods, 20);
                EXPECT_NEAR(periods, expected, 0.25) << "the tone table names the main component";
                // A sine with its harmonic peaks well above its RMS; a square barely does.
                const double crest = peak / Rms(buf->Data);
                // Peak over RMS is 1.414 for a pure sine and 1 for an ideal square, so the limits
                // 1.5 and 1.3 lie on either side of the sine: the harmonic has to lift channel 1
                // above it.
                if (ch == 0)
                    EXPECT_GT(crest, 1.5);
                else
                    EXPECT_LT(crest, 1.3);
            }
        }
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. After a failed
// run the map may be empty or partial, which is why the caller checks first for being empty.
QMap<QString, QByteArray> Generate(const QString& folder)
{
    QProcess tool;
    tool.start(QStringLiteral(W5_MAKE_DEMO_DATA), {folder});
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        files.insert(name, f.readAll());
    }
    return files;
}

TEST(DemoData, GeneratorWritesTheSameBytesEveryRun)
{
    QTemporaryDir a, b;
    const auto first = Generate(a.path());
    // This folder does not exist yet, so the run also shows that the tool creates its target.
    const auto second = Generate(b.path() + "/data");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first == second);
    // The shipped frames are what this generator writes.
    for (auto it = first.begin(); it != first.end(); ++it) {
        QFile shipped(QDir(kData).filePath(it.key()));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << it.key().toStdString();
        ASSERT_EQ(shipped.readAll(), it.value()) << it.key().toStdString();
    }
}

} // namespace
