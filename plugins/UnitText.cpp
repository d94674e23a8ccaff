/*
 * Reads a text of number and unit and scales it to the base unit. The time, frequency and voltage
 * parsers each pass a table of units to one shared routine, which splits the text, converts the
 * number and applies the matching factor or a fallback. The dBm parser only splits and converts.
 */
#include "plugins/UnitText.h"

#include <initializer_list>
#include <utility>

#include "platform/Formats.h"

namespace units {
namespace {

struct Split {
    QString Number;
    QString Unit;  // with its leading blank
};

Split SplitText(const QString& text)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0) return {text.left(blank), text.mid(blank)};
    int end = 0;
    while (end < text.size() && (text[end].isDigit() || QStringLiteral(".,+-").contains(text[end])))
        ++end;
    if (end == text.size()) return {text, QString()};
    // The blank is added so that "400МГц" yields " МГц" and matches the same tables as a spaced
    // text.
    return {text.left(end), QLatin1Char(' ') + text.mid(end)};
}

double Number(const QString& text)
{
    try {
        return TextToFloat(text, 0);
    } catch (const EConvertError&) {
        return 0;
    }
}

double Scaled(const QString& text, std::initializer_list<std::pair<const char*, double>> factors,
              double other)
{
    const Split s = SplitText(text);
    const double n = Number(s.Number);
    for (const auto& [unit, factor] : factors)
        if (s.Unit == QString::fromUtf8(unit)) return n * factor;
    return n * other;
}

} // namespace

double ParseTime(const QString& text)
{
    return Scaled(text, {{" пс", 1e-12}, {" нс", 1e-9}, {" мкс", 1e-6}, {" мс", 1e-3}, {" с", 1}}, 1);
}

double ParseFreq(const QString& text)
{
    // "400МГц" gives 400 * 1e6 = 4e8; a bare "2" has an empty unit, matches nothing and gives 2e9.
    return Scaled(text, {{" Гц", 1}, {" кГц", 1e3}, {" МГц", 1e6}}, 1e9);
}

double ParseVolt(const QString& text)
{
    return Scaled(text, {{" кВ", 1e3}, {" В", 1}, {" мВ", 1e-3}, {" мкВ", 1e-6}, {" нВ", 1e-9}}, 1e-12);
}

double ParseDbm(const QString& text)
{
    const Split s = SplitText(text);
    // The unit is required: a bare "-20" gives -1e12, not -20.
    return s.Unit == QStringLiteral(" дБм") ? Number(s.Number) : -1e12;
}

} // namespace units
