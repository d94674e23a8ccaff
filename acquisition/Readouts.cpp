// The texts of the "Инфо" tab that every pass rewrites: each channel's parameters and
// statistics, and the reading at the marker of the selected channel.
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "acquisition/SpectralPeak.h"
#include "app/MainWindow.h"
#include "platform/Line.h"
#include "platform/ReadoutLabel.h"
#include "platform/SatInt.h"
#include "platform/Tag.h"

namespace {

// Three significant digits with a metric prefix; a value that is no number still reads.
QString Num(double x, int digits = 3)
{
    if (std::isnan(x)) return QStringLiteral("н/д ");
    if (std::isinf(x)) return x < 0 ? QStringLiteral("-∞ ") : QStringLiteral("∞ ");
    return FormatWithPrefix(x, digits, false);
}

// The statistics block of a record: min, mean and max in its unit.
void AppendStatistics(TfrmOsc& f, TSignal* R, int n, bool visibleOnly, const QString& unit,
                      QString& sig)
{
    sig += QStringLiteral("Umin/ovr/max") + QString::number(n) + QStringLiteral("=\n");
    if (R->Count == 0) {
        sig += QStringLiteral("нет отсчётов\n");
        return;
    }
    const int32_t last = R->Count - 1;
    f.WaveData->CalcMinMax(R, 0, visibleOnly ? 0 : last);  // equal ends: the visible part
    const float mean = f.WaveData->CalcMean(R, 0, last);
    // Appended piece by piece: each sum of texts would be a text of its own.
    sig += Num(R->MinValue);
    sig += unit;
    sig += QLatin1Char(' ');
    sig += Num(mean);
    sig += unit;
    sig += QLatin1Char(' ');
    sig += Num(R->MaxValue);
    sig += unit;
    sig += QLatin1Char('\n');
}

QString PointsLine(const TfrmOsc& f, int n)
{
    return QStringLiteral("Points") + QString::number(n) + QLatin1Char('=') +
           QString::number(f.nPoints) + QStringLiteral("Samp\n");
}

QString SpectrumParameters(const TfrmOsc& f, const TSignal& R, int n, double span)
{
    return QStringLiteral("RBW%1=").arg(n) + Num(R.XStep) + QStringLiteral("Гц\n") +
           PointsLine(f, n) + QStringLiteral("Span%1=").arg(n) + Num(span) +
           QStringLiteral("Гц\n");
}

// What follows the first "на " of the marker text: the time at column x. The label's
// Alt mode and the value it last showed are the pointer's, not this reading's.
QString TimeAt(TfrmOsc& f, int x)
{
    TWaveData& engine = *f.WaveData;
    const int tag = Tag(f.LbVizir);
    const float value = engine.VizirValue;
    SetTag(f.LbVizir, 0);
    const QString text = engine.VizirText(f.CurSig, x, 0);
    SetTag(f.LbVizir, tag);
    engine.VizirValue = value;
    const qsizetype at = text.indexOf(QStringLiteral("на "));
    return at < 0 ? QString() : text.mid(at + 3);
}

// The sample under the marker column, in the record's current view.
int32_t SampleAt(const TSignal& R, int64_t x)
{
    const double k = std::floor(double(x - R.Rect.Left) * R.ScaleX) + R.FirstSample;
    return std::clamp(Floor32(k), 0, R.Count - 1);
}

void TimeMarkerText(TfrmOsc& f, int i)
{
    const TSignal& R = *f.SigT[i];
    if (R.Count == 0 || !f.CurSig) {
        ShowReadout(f.LbIzm, QStringLiteral("МАРКЕР:\n"));
        return;
    }
    const int x = Trunc32(double(f.MarkerCol));
    const int n = i + 1;
    ShowReadout(f.LbIzm, QStringLiteral("МАРКЕР:\nU%1=").arg(n) +
                     Num(R.Data[SampleAt(R, f.MarkerCol)], 6) + QStringLiteral("В\nTime%1=").arg(n) +
                     TimeAt(f, x));
}

} // namespace

void TfrmOsc::ChannelReadouts(int i, QString& stat, QString& sig)
{
    const int n = i + 1;
    if (SpecMode == 0) {
        TSignal* R = SigT[i];
        AppendStatistics(*this, R, n, false, QStringLiteral("В"), sig);
        stat += QStringLiteral("Freq") + QString::number(n) + QLatin1Char('=') + Num(R->SampleRate) +
                QStringLiteral("Гц\n") + PointsLine(*this, n);
    } else if (SpecMode == 1) {
        TSignal* R = SigT[i];
        AppendStatistics(*this, R, n, false, QStringLiteral("дБм"), sig);
        stat += SpectrumParameters(*this, *R, n, double(nFFT) * R->XStep / 2);
    } else {
        TSignal* R = SigF[i];
        AppendStatistics(*this, R, n, true, QStringLiteral("дБм"), sig);
        stat += SpectrumParameters(*this, *R, n, double(R->Count) * R->XStep);
    }
}

void TfrmOsc::MarkerReadout(int i)
{
    if (LineX->isHidden()) {
        ShowReadout(LbIzm, QStringLiteral("МАРКЕР:\n"));
        return;
    }
    if (SpecMode > 0)
        SpecMarkerText();
    else
        TimeMarkerText(*this, i);
}

void TfrmOsc::SpecMarkerText()
{
    if (!CurSig) return;
    const std::optional<TSpectralPeak> peak = SpectralPeakAt(*CurSig, double(MarkerHz));
    if (!peak) return;
    if (!peak->Clean()) {
        ShowReadout(LbIzm, QStringLiteral("МАРКЕР:\n"));
        return;
    }
    const QStringList fields = SpectralPeakFields(*peak);
    ShowReadout(LbIzm, QStringLiteral("МАРКЕР:\n") + fields[0] + QStringLiteral("\n  ") + fields[1] +
                   QStringLiteral("\n") + fields[2] + QStringLiteral("\n") + fields[3]);
}
