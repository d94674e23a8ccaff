/*
 * Builds an index of recorded demo frames from the file names of one folder and hands out the
 * frame whose setting lies nearest to a request. The constructor parses each name into a sweep
 * time and an input range, using UnitValue for both. Frame then asks Nearest for a setting, forms
 * the path and reads the file at first use, keeping it in read_ for later calls. The index is
 * built once, so files added to the folder afterwards are not found.
 */
#include "tools/w5-instrument/FrameLibrary.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <set>

namespace {

double Prefix(const QString& p)
{
    static const QHash<QString, double> prefixes{
        {"", 1},     {QStringLiteral("к"), 1e3},  {QStringLiteral("М"), 1e6}, {QStringLiteral("Г"), 1e9},
        {QStringLiteral("м"), 1e-3}, {QStringLiteral("мк"), 1e-6}, {QStringLiteral("н"), 1e-9},
        {QStringLiteral("п"), 1e-12}};
    // An unknown prefix gives 0, which UnitValue takes as a failure.
    return prefixes.value(p, 0);
}

double LogDistance(double a, double b) { return std::abs(std::log(a / b)); }

} // namespace

std::optional<double> UnitValue(const QString& text, const QString& unit)
{
    if (!text.endsWith(unit)) return std::nullopt;
    const QString body = text.left(text.size() - unit.size());
    const qsizetype blank = body.indexOf(' ');
    if (blank < 0) return std::nullopt;
    bool ok = false;
    const double x = QString(body.left(blank)).replace(',', '.').toDouble(&ok);
    // For "20 мс" with unit "с" the body is "20 м": 20 times 1e-3 gives 0.02. "20 с" leaves an
    // empty prefix, which scales by 1.
    const double scale = Prefix(body.mid(blank + 1));
    if (!ok || scale == 0 || !(x > 0) || !std::isfinite(x)) return std::nullopt;
    return x * scale;
}

TFrameLibrary::TFrameLibrary(const QString& folder) : folder_(folder)
{
    static const QRegularExpression name(QStringLiteral("^(.+)&(.+)!(\\d)\\.0$"));
    std::set<std::pair<QString, QString>> seen;
    for (const QString& file : QDir(folder).entryList(QDir::Files)) {
        const auto m = name.match(file);
        if (!m.hasMatch()) continue;
        const auto seconds = UnitValue(m.captured(1), QStringLiteral("с"));
        const auto volts = UnitValue(m.captured(2), QStringLiteral("В"));
        if (!seconds || !volts) continue;
        channels_ = std::max(channels_, m.captured(3).toInt() + 1);
        // The channels of one setting differ only in the digit after "!", so the set keeps a
        // single entry per pair of texts.
        if (seen.insert({m.captured(1), m.captured(2)}).second)
            settings_.push_back({m.captured(1), m.captured(2), *seconds, *volts});
    }
}

const TFrameLibrary::Setting* TFrameLibrary::Nearest(double seconds, double volts) const
{
    const Setting* best = nullptr;
    double bestTime = std::numeric_limits<double>::infinity();
    double bestRange = bestTime;
    for (const Setting& s : settings_) {
        const double dt = LogDistance(s.Seconds, seconds);
        const double dv = LogDistance(s.Volts, volts);
        // Timebases differ by factors of two or more: a hundredth tells them apart.
        if (dt < bestTime - 0.01 || (dt < bestTime + 0.01 && dv < bestRange)) {
            best = &s;
            // Keeping the smaller time distance stops near ties from creeping away from the best
            // timebase, a hundredth at a time.
            bestTime = std::min(bestTime, dt);
            bestRange = dv;
        }
    }
    return best;
}

const TDemoBuf* TFrameLibrary::Frame(int channel, double sweepSeconds, double rangeVolts, int frame)
{
    if (!(sweepSeconds > 0) || !(rangeVolts > 0)) return nullptr;
    const Setting* s = Nearest(sweepSeconds, rangeVolts);
    if (!s) return nullptr;
    const QString path = DemoFramePath(folder_, s->Sweep, s->Range, channel, frame);
    // A failed read leaves this entry null, so the next request tries the file again.
    auto& kept = read_[path];
    if (!kept) {
        std::unique_ptr<TDemoBuf> buf;
        if (path.isEmpty() || !ReadDemoFrame(path, buf)) return nullptr;
        kept = std::move(buf);
    }
    return kept.get();
}
