// w5-cli info: what a signal file's header says, per channel of a set.
#include <QFileInfo>

#include "tools/w5-cli/Commands.h"

namespace {

QString Prefixed(double x, const QString& unit)
{
    return FormatWithPrefix(x, 6, true) + unit;
}

// Builds one line in one of three forms: a spectrum, a time record, or dashes when the record has
// neither a rate nor a step.
QString ChannelLine(const TChannel& c)
{
    const TSignal& r = *c.Record;
    // The step counts only when the sample rate is zero; a record that has both is shown as a time
    // signal, the same choice RunExport makes.
    const bool spectrum = r.SampleRate == 0 && r.XStep != 0;
    QString axis, extent;
    if (spectrum) {
        axis = QStringLiteral("спектр, шаг ") + Prefixed(r.XStep, QStringLiteral("Гц"));
        extent = QStringLiteral("полоса ") + Prefixed(double(r.Count) * r.XStep, QStringLiteral("Гц"));
    } else if (r.SampleRate != 0) {
        axis = QStringLiteral("частота ") + Prefixed(r.SampleRate, QStringLiteral("Гц"));
        // 1000 samples at 1000000 Hz give 0.001 s. The branch condition keeps a zero rate out of
        // this division.
        extent = QStringLiteral("длительность ") +
                 Prefixed(double(r.Count) / r.SampleRate, QStringLiteral("с"));
    } else {
        axis = QStringLiteral("частота —");
        extent = QStringLiteral("длительность —");
    }
    return ChannelTag(c) + ' ' + QFileInfo(c.File).fileName() + QStringLiteral(": отсчётов ") +
           QString::number(r.Count) + QStringLiteral(", ") + axis + QStringLiteral(", единица ") +
           (r.EdIzm.isEmpty() ? QStringLiteral("—") : r.EdIzm) + QStringLiteral(", формат ") +
           QString::number(c.Parts) + QStringLiteral(" x FLOAT32, ") + extent + '\n';
}

} // namespace

int RunInfo(const TArguments& args, TRecords& records, const TChosen& channels)
{
    QString text = (records.IsSet ? QStringLiteral("Набор сигналов: ")
                                  : QStringLiteral("Файл сигнала: ")) +
                   args.File + '\n';
    // This counts the chosen channels, so with --channel it tells how many are listed, not how
    // many the set holds.
    if (records.IsSet) text += QStringLiteral("Каналов: %1\n").arg(channels.size());
    for (const TChannel* c : channels) text += ChannelLine(*c);
    // The text is gathered first and printed in one call.
    Print(text);
    return 0;
}
