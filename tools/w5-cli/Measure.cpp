// w5-cli measure: the automatic measurements of each record, as the window's panel
// writes them or as JSON.
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "acquisition/MeasureReadout.h"
#include "dsp/Measurements.h"
#include "tools/w5-cli/Commands.h"

namespace {

// An absent measurement becomes a JSON null, so its key is present in every object and readers
// need not test for it.
QJsonValue Json(const std::optional<double>& x) { return x ? QJsonValue(*x) : QJsonValue(); }

// QJsonObject keeps its keys sorted, so the output follows the alphabet and not the order written
// here. The channel number is 1-based, matching --channel.
QJsonObject JsonLine(const TChannel& c, const TMeasurements& m)
{
    const TSignal& r = *c.Record;
    return QJsonObject{
        {"channel", c.Index + 1},           {"count", r.Count},
        {"sampleRate", double(r.SampleRate)}, {"unit", r.EdIzm},
        {"min", Json(m.Min)},               {"max", Json(m.Max)},
        {"peakToPeak", Json(m.PeakToPeak)}, {"low", Json(m.Low)},
        {"high", Json(m.High)},             {"amplitude", Json(m.Amplitude)},
        {"frequency", Json(m.Frequency)},   {"period", Json(m.Period)},
        {"positiveWidth", Json(m.PositiveWidth)}, {"dutyCycle", Json(m.DutyCycle)},
        {"riseTime", Json(m.RiseTime)},     {"fallTime", Json(m.FallTime)},
        {"mean", Json(m.Mean)},             {"rms", Json(m.Rms)},
    };
}

} // namespace

// Both forms share the loop and the call to Measure; they differ only in how a result is written
// and in what stands around the lines.
int RunMeasure(const TArguments& args, TRecords&, const TChosen& channels)
{
    // One JSON array, a channel's object to a line.
    QString text = args.Json ? QStringLiteral("[\n") : MeasurementLegend() + '\n';
    for (size_t k = 0; k < channels.size(); ++k) {
        const TChannel& c = *channels[k];
        const TSignal& r = *c.Record;
        // Measure gets the record's samples as pointer and length.
        const TMeasurements m = Measure({r.Data, size_t(r.Count)}, r.SampleRate);
        // The comma follows every object but the last: of three channels, the first two end in a
        // comma. With no channels the brackets alone still make a valid empty array.
        if (args.Json)
            text += QString::fromUtf8(QJsonDocument(JsonLine(c, m)).toJson(QJsonDocument::Compact)) +
                    (k + 1 < channels.size() ? ",\n" : "\n");
        else
            text += MeasurementLine(c.Index, m) + '\n';
    }
    if (args.Json) text += QStringLiteral("]\n");
    Print(text);
    return 0;
}
