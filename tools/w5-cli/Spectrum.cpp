// w5-cli spectrum: each time record's spectrum in dBm as the window's pass computes it,
// with its strongest line refined as the marker reads it.
#include <algorithm>
#include <cmath>

#include "acquisition/SpectralPeak.h"
#include "acquisition/SpectrumDbm.h"
#include "tools/w5-cli/Commands.h"
#include "tools/w5-cli/Csv.h"

namespace {

// The record's samples as the pass lays them out: centred in the transform of the
// window's size for that many points, the rest zero.
TSignal* ComputeSpectrum(TWaveData& engine, const TSignal& time)
{
    const TFftSize size = FftSizeFor(time.Count, kMaxFftLog2);
    TSignal* fft = engine.AddSignal(size.Size);
    fft->SampleRate = time.SampleRate;
    const int32_t pad = FftPad(size.Size, time.Count);
    const int32_t n = std::clamp(std::min(time.Count, size.Size), 0, size.Size - pad);
    TSignal* out = engine.AddSignal(size.Size / 2);
    if (size.Size >= 2) SpectrumDbm(engine, time, n, pad, size.Log2, *fft, *out);
    return out;
}

// The strongest bin the marker can read (two bins in from either end), or -1.
int64_t StrongestBin(const TSignal& s)
{
    int64_t best = -1;
    for (int64_t k = 2; k <= int64_t(s.Count) - 3; ++k)
        if (!std::isnan(s.Data[k]) && (best < 0 || s.Data[k] > s.Data[best])) best = k;
    return best;
}

QString PeakLine(const TChannel& c, const TSignal& s)
{
    const int64_t bin = StrongestBin(s);
    const std::optional<TSpectralPeak> peak =
        bin < 0 ? std::nullopt : SpectralPeakAt(s, double(bin) * s.XStep);
    QString text = ChannelTag(c) + ' ';
    if (peak && peak->Clean())
        text += SpectralPeakFields(*peak).join(QStringLiteral("  "));
    else
        text += QStringLiteral("нет выраженного пика");
    return text + '\n';
}

} // namespace

int RunSpectrum(const TArguments& args, TRecords& records, const TChosen& channels)
{
    std::vector<TSignal*> spectra;
    for (const TChannel* c : channels) {
        if (!(c->Record->SampleRate > 0)) {
            Complain(QStringLiteral("Запись не является сигналом во времени: ") + c->File);
            return 1;
        }
        if (c->Record->SampleRate != channels[0]->Record->SampleRate ||
            c->Record->Count != channels[0]->Record->Count) {
            Complain(QStringLiteral("Спектры каналов различаются по шагу или числу бинов: "
                                    "выберите канал (--channel N)"));
            return 1;
        }
        spectra.push_back(ComputeSpectrum(records.Engine, *c->Record));
    }
    if (args.Csv != QStringLiteral("-")) {
        QString text;
        for (size_t k = 0; k < channels.size(); ++k) text += PeakLine(*channels[k], *spectra[k]);
        Print(text);
    }
    if (args.Csv.isEmpty() || spectra.empty()) return 0;
    std::vector<TCsvColumn> columns;
    for (size_t k = 0; k < channels.size(); ++k)
        columns.push_back({ChannelTag(*channels[k]) + QStringLiteral(" (дБм)"), spectra[k]->Data,
                           spectra[k]->Count});
    const double step = spectra[0]->XStep;
    return WriteCsv(args.Csv, QStringLiteral("частота (Гц)"),
                    [step](int64_t k) { return double(k) * step; }, columns)
               ? 0
               : 1;
}
