// w5-cli export: the samples of the records as a table, the x value first.
#include "tools/w5-cli/Commands.h"
#include "tools/w5-cli/Csv.h"

// Takes the x axis from the first record, which may stand for all of them once SameAxis has
// passed. Record lengths may differ, as WriteCsv leaves the missing fields empty.
int RunExport(const TArguments& args, TRecords&, const TChosen& channels)
{
    if (channels.empty()) return 0;
    if (!SameAxis(channels)) return 1;
    const TSignal& first = *channels[0]->Record;
    std::vector<TCsvColumn> columns;
    for (const TChannel* c : channels) {
        const TSignal& r = *c->Record;
        const QString unit = r.EdIzm.isEmpty() ? QString() : QStringLiteral(" (") + r.EdIzm + ')';
        // The column points at the record's own samples, so the records must stay alive until
        // WriteCsv returns.
        columns.push_back({ChannelTag(*c) + unit, r.Data, r.Count});
    }
    const double origin = first.XOrigin;
    if (first.SampleRate == 0 && first.XStep != 0) {
        const double step = first.XStep;
        return WriteCsv(args.Csv, QStringLiteral("частота (Гц)"),
                        [=](int64_t k) { return origin + double(k) * step; }, columns)
                   ? 0
                   : 1;
    }
    const double rate = first.SampleRate;
    if (rate == 0)  // no axis at all: the sample's index
        return WriteCsv(args.Csv, QStringLiteral("отсчёт"), [](int64_t k) { return double(k); },
                        columns)
                   ? 0
                   : 1;
    // Each time is computed from its index instead of by adding up steps, so rounding errors don't
    // accumulate. At origin 0 and rate 1000, row 5 is 0.005 s.
    return WriteCsv(args.Csv, QStringLiteral("время (с)"),
                    [=](int64_t k) { return origin + double(k) / rate; }, columns)
               ? 0
               : 1;
}
