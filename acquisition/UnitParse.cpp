/*
 * Reads a number with its unit and scales it to the base unit. Each parser passes its own unit
 * table to Scaled, except the dBm one, which accepts a single unit. The text is split at its first
 * space, and if the part before it is no plain number, a leading number is cut from that part
 * instead.
 */
#include "acquisition/UnitParse.h"

#include <QRegularExpression>
#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/Formats.h"

namespace {

// Returned for text without a number or with another unit, far below any real level.
constexpr double kNoDbm = -1e12;

struct TUnitText {
    std::optional<double> Number;  // none when the text starts with no number
    QString Unit;                  // from the first space on, the space included
};

// Turns the conversion error into an empty result, which lets Split try the glued form.
std::optional<double> Number(const QString& text)
{
    try {
        return TextToFloat(text, 0);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// A number glued to its unit, as the band selector's "400МГц".
TUnitText SplitGlued(const QString& text)
{
    static const QRegularExpression leading(
        QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = leading.match(text);
    if (!m.hasMatch()) return {std::nullopt, QString()};
    // The added space makes the unit match the tables: "400МГц" gives 400 and " МГц".
    return {Number(m.captured(0)), QStringLiteral(" ") + text.mid(m.capturedLength(0))};
}

TUnitText Split(const QString& text)
{
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString number = space < 0 ? text : text.left(space);
    const QString unit = space < 0 ? QString() : text.mid(space);
    if (auto v = Number(number)) return {v, unit};
    return SplitGlued(number);
}

using TUnits = std::initializer_list<std::pair<const char*, double>>;

// No number gives 0. A unit missing from the table, or no unit at all, takes otherUnit.
double Scaled(const QString& text, TUnits units, double otherUnit)
{
    const TUnitText t = Split(text);
    if (!t.Number) return 0;
    for (const auto& [unit, factor] : units)
        if (t.Unit == QString::fromUtf8(unit)) return *t.Number * factor;
    return *t.Number * otherUnit;
}

} // namespace

double ParseTime(const QString& text)
{
    return Scaled(text, {{" пс", 1e-12}, {" нс", 1e-9}, {" мкс", 1e-6}, {" мс", 1e-3}, {" с", 1}},
                  1);
}

double ParseFreq(const QString& text)
{
    // Anything unlisted counts as gigahertz, even a bare number: "2" gives 2e9.
    return Scaled(text, {{" Гц", 1}, {" кГц", 1e3}, {" МГц", 1e6}}, 1e9);
}

double ParseVolt(const QString& text)
{
    return Scaled(text, {{" кВ", 1e3}, {" В", 1}, {" мВ", 1e-3}, {" мкВ", 1e-6}, {" нВ", 1e-9}},
                  1e-12);
}

double ParseDbm(const QString& text)
{
    const TUnitText t = Split(text);
    // The unit must match exactly, so a bare number is refused here, unlike in the other parsers.
    if (!t.Number || t.Unit != QStringLiteral(" дБм")) return kNoDbm;
    return *t.Number;
}
