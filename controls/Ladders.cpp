/*
 * Reads numbers with units out of field texts and moves them along ladders of rounded steps. For a
 * step button, SweepSeconds or RangeVolts splits the text and scales the number by its unit;
 * StepOnLadder then clamps it, finds its step number, adds the button's direction and evaluates
 * the ladder there. Ladders are passed as functions of the step number, so one search serves both.
 * TypedValueText brings typed input into the "number unit" form that the readers split.
 */
#include "controls/Ladders.h"

#include <QRegularExpression>
#include <array>
#include <cmath>

#include "platform/Formats.h"
#include "platform/SatInt.h"

namespace {

// Step g of a ladder whose decades hold the given mantissas, starting at 1e-8.
template <std::size_t N>
double LadderStep(int g, const std::array<double, N>& mantissas)
{
    const int k = g - 1;
    // N is unsigned: in a mixed division the negative k of a step below 1 would wrap to a huge
    // value.
    const int n = static_cast<int>(N);
    // Floor division, so that the steps below step 1 continue the ladder downwards.
    const int d = k >= 0 ? k / n : -((-k + n - 1) / n);
    // In 0..n-1, because d is rounded down. On the timebase ladder g = 9 gives k = 8, d = 2, m =
    // 2, so 5e-6; g = 0 gives k = -1, d = -1, m = 2, so 5e-9.
    const int m = k - d * n;
    return std::pow(10.0, d) * mantissas[static_cast<std::size_t>(m)] * 1e-8;
}

// Far beyond any value the program handles (10^100); a value that never stops the walk
// (infinity, NaN) ends there instead of looping for ever.
constexpr int kLadderSteps = 300;

double UnitFactor(const QString& unit, std::initializer_list<std::pair<const char*, double>> table)
{
    for (const auto& [text, factor] : table)
        if (unit == QString::fromUtf8(text)) return factor;
    return 1.0;
}

} // namespace

double TimebaseStep(int g) { return LadderStep(g, std::array<double, 3>{1, 2, 5}); }

double RangeStep(int g) { return LadderStep(g, std::array<double, 4>{1, 2, 4, 8}); }

int FindStep(const std::function<double(int)>& ladder, double value)
{
    for (int g = 1; g < kLadderSteps; ++g) {
        const double step = ladder(g);
        // Must come before the next test: a step that rounding left just above the value would
        // otherwise yield the step below it.
        if (std::fabs(step - value) < 1e-9) return g;
        if (step > value) return g - 1;
    }
    return kLadderSteps;
}

TNumberUnit SplitNumberUnit(const QString& text)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) return {text, QString()};
    return {text.left(blank), text.mid(blank)};
}

double SweepSeconds(const QString& text)
{
    const TNumberUnit nu = SplitNumberUnit(text);
    return TextToFloat(nu.Number, 0) *
           UnitFactor(nu.Unit, {{" нс", 1e-9}, {" мкс", 1e-6}, {" мс", 1e-3}});
}

double RangeVolts(const QString& text)
{
    const TNumberUnit nu = SplitNumberUnit(text);
    return TextToFloat(nu.Number, 0) *
           UnitFactor(nu.Unit, {{" нВ", 1e-9}, {" мкВ", 1e-6}, {" мВ", 1e-3}, {" кВ", 1e3}});
}

int RunTimerInterval(double seconds, bool continuous)
{
    // The added 1 keeps short sweeps from getting an interval of 0: 2e-6 s gives trunc(1.0022) x
    // 25 = 25 ms, 0.02 s gives 23 x 25 = 575 ms.
    const int interval = Trunc32(1000 * seconds + 100 * seconds + 1) * 25;
    return continuous ? interval : interval * 10;
}

int StepDirection(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) return -1;
    if (button == Qt::RightButton) return 1;
    return 0;
}

bool WithinLimits(double value, double low, double high)
{
    // The ladder's values are products of binary fractions: allow for their last digit.
    constexpr double slack = 1e-9;
    return value >= low * (1 - slack) && value <= high * (1 + slack);
}

double ClampInto(double value, double low, double high)
{
    if (!(value >= low)) return low;  // NaN too
    return value > high ? high : value;
}

double ReadoutX(const QString& readout, bool spectrum)
{
    const QString marker = QStringLiteral("на ");
    const int at = readout.indexOf(marker);
    if (at < 0) return 0;
    // Everything after the number's first blank is taken as the unit, so it matches only when the
    // readout ends with it.
    const TNumberUnit nu = SplitNumberUnit(readout.mid(at + marker.size()));
    const double number = TextToFloat(nu.Number, 0);
    if (spectrum) {
        if (nu.Unit == QStringLiteral(" Гц")) return number;
        if (nu.Unit == QStringLiteral(" кГц")) return number * 1e3;
        if (nu.Unit == QStringLiteral(" МГц")) return number * 1e6;
        return number * 1e9;
    }
    return number * UnitFactor(nu.Unit, {{" нс", 1e-9}, {" мкс", 1e-6}, {" мс", 1e-3}});
}

std::optional<double> StepOnLadder(const std::function<double(int)>& ladder, double value,
                                   double low, double high, Qt::MouseButton button)
{
    const double snapped = ClampInto(value, low, high);
    // The middle button adds 0 and so only snaps: 3e-6 s becomes 2e-6. The limits should be ladder
    // steps themselves, else a value clamped to low would snap below it and be refused.
    const double stepped = ladder(FindStep(ladder, snapped) + StepDirection(button));
    if (!WithinLimits(stepped, low, high)) return std::nullopt;
    return stepped;
}

std::optional<QString> TypedValueText(const QString& typed)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*([+]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+)(?:[eE][-+]?\\d+)?)\\s*(\\S*)\\s*$"));
    const QRegularExpressionMatch m = form.match(typed);
    if (!m.hasMatch()) return std::nullopt;
    double value = 0;
    try {
        value = TextToFloat(m.captured(1), 0);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
    if (!std::isfinite(value) || !(value > 0)) return std::nullopt;
    const QString unit = m.captured(2);
    // Exactly one blank, since SplitNumberUnit leaves further blanks in the unit, which then
    // matches no table entry.
    return unit.isEmpty() ? m.captured(1) : m.captured(1) + QLatin1Char(' ') + unit;
}

