// The marker (vizir): its line placed by column or by x value, the drag line, and the
// readout text of a point or of a dragged distance.
#include "wavelib/Engine.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "platform/Formats.h"
#include "platform/Line.h"
#include "platform/Tag.h"

namespace {

bool HasMark(float value)
{
    return value > kNoMarkLimit;
}

// Column of the marker's sample with the view moved so that it sits mid-plot,
// clamped to the ends of the record; FirstSample is moved accordingly.
int32_t CentreOn(TSignal& sig, double s)
{
    const double scale = sig.ScaleX;
    const int32_t half = (sig.Rect.Right - sig.Rect.Left) / 2;
    int32_t b = RoundHalfAway(0.5 / scale + half);
    // With a plot 600 columns wide, ScaleX = 2 and s = 5000, b is 300 and the view starts at
    // sample 4400.
    sig.FirstSample = RoundHalfAway(s - b * scale);
    if (sig.FirstSample < 0) {
        sig.FirstSample = 0;
        // At the start of the record the marker leaves the middle: s = 100 at ScaleX = 2 sits in
        // column 50.
        b = Trunc32(s / scale);
    } else if (sig.FirstSample + 2.0 * b * scale > sig.Count) {
        sig.FirstSample = Trunc32(sig.Count - 2.0 * b * scale);
        b = RoundHalfAway(2.0 * b - (sig.Count - s) / scale + 0.5);
    }
    return b + sig.Rect.Left;
}

// A column at or past the right edge becomes -1, which SetVizir records in Xvis as no marker line.
int32_t ColumnOf(const TSignal& sig, float value, double s)
{
    const int32_t b = sig.XStep == 0
                          ? RoundHalfAway((s - sig.FirstSample) / sig.ScaleX) + sig.Rect.Left
                          : XToPixel(&sig, value);
    return b >= sig.Rect.Right ? -1 : b;
}

QString ValuePart(TWaveData& w, const TSignal& sig, int Y)
{
    // Rows count downward, so a level above ZeroY is positive: ZeroY = 100, Y = 60 and ScaleY =
    // 0.5 give 20.
    const float v = float(Trunc32(sig.ZeroY - float(Y))) * sig.ScaleY;
    w.VizirValue = v;
    // Decibel units, "дБм" included, are logarithmic, so they take two fixed decimals and no SI
    // prefix.
    if (sig.EdIzm.startsWith(QStringLiteral("дБ")))
        return FormatFixed(v, 15, 2) + QStringLiteral(" на ");
    return FormatWithPrefix(v, 4, true) + sig.EdIzm + QStringLiteral(" на ");
}

QString TimePart(const TSignal& sig, int X, int Y)
{
    // A negative Y marks a dragged distance, and X is then a width in columns: 100 columns at
    // ScaleX = 2 and SampleRate = 8000 read "25 мс; F=40 Гц".
    if (Y < 0) {
        const double t = Trunc32(double(X) * sig.ScaleX) / double(sig.SampleRate);
        // A zero distance has no frequency, and 1 / t below would divide by zero.
        if (t == 0) return QString();
        return FormatWithPrefix(t, 4, true) + QStringLiteral("с; F=") +
               FormatWithPrefix(std::fabs(1 / t), 4, true) + QStringLiteral("Гц");
    }
    const int64_t i = int64_t(Trunc32(double(X - sig.Rect.Left) * sig.ScaleX)) + sig.FirstSample;
    const double t = double(i) / sig.SampleRate + sig.XOrigin;
    return FormatWithPrefix(t, 4, true) + QStringLiteral("с");
}

} // namespace

TSignal* TWaveData::SetVizir(TSignal* sig, int X)
{
    Xvis = X;
    // A negative column is still stored in Xvis, but the line's vertical span stays as it was.
    if (X < 0 || !sig) return sig;
    VizirTop = sig->Rect.Top;
    VizirBottom = sig->Rect.Bottom;
    if (LineX) {
        LineX->SetTop(std::min(VizirTop, VizirBottom));
        LineX->SetHeight(std::abs(VizirBottom - VizirTop));
    }
    return sig;
}

TSignal* TWaveData::SetMark(TSignal* sig, float value, bool centre)
{
    // Stored ahead of the early returns, so the value is kept even when no line can be placed.
    MarkValue = sig ? value : kNoMark;
    if (!Canv) return nullptr;
    int32_t b = -1;
    if (sig && HasMark(MarkValue)) {
        double s;
        if (sig->SampleRate != 0)
            s = (value - sig->XOrigin) * sig->SampleRate;
        else if (sig->XStep != 0)
            s = (value - sig->XOrigin) / sig->XStep;
        else
            return nullptr;
        b = centre ? CentreOn(*sig, s) : ColumnOf(*sig, value, s);
    }
    if (LineX) {
        // Xvis still holds the previous column here; SetVizir overwrites it at the end, so the
        // comparison has to come first.
        if (b != Xvis && Xvis >= 0) LineX->setVisible(false);
        LineX->SetLeft(b);
    }
    return SetVizir(sig, b);
}

void TWaveData::XorDragLine(bool show)
{
    // Showing goes by the current MouseMode, hiding by DragShown, the mode kept from the last
    // show.
    if (LineY && ((show && MouseMode != 0) || (!show && DragShown != 0))) {
        LineY->SetTop(CurY);
        LineY->SetLeft(std::min(DownX, CurX));
        LineY->SetWidth(std::abs(CurX - DownX));
        LineY->setVisible(true);
    }
    // onMouseDown sets AnchorY; while it is negative, DragShown is left alone.
    if (AnchorY < 0) return;
    if (show) {
        DragShown = MouseMode;
        return;
    }
    DragShown = 0;
    if (LineX) LineX->setVisible(false);
    if (LineY) LineY->setVisible(false);
}

QString TWaveData::VizirText(TSignal* sig, int X, int Y)
{
    if (!sig) return QString();
    const int64_t i = int64_t(Trunc32(double(X - sig->Rect.Left) * sig->ScaleX)) + sig->FirstSample;
    // A label tagged 1 shows the bare sample number in place of level and time or frequency.
    if (VizirLabel && Tag(VizirLabel) == 1) return QString::number(i);

    QString text;
    if (Y >= 0) text = ValuePart(*this, *sig, Y);
    // A step without a sample rate reads as frequency, a rate without a step as time; other
    // combinations add nothing after the level.
    if (sig->SampleRate == 0 && sig->XStep > 0) {
        // A distance leaves out XOrigin and FirstSample: 20 columns at ScaleX = 0.5 and XStep = 10
        // are 100 Hz.
        const double f = Y < 0 ? double(sig->XStep) * X * sig->ScaleX : PixelToX(sig, X);
        text += FormatWithPrefix(f, 4, true) + QStringLiteral("Гц");
    } else if (sig->SampleRate > 0 && sig->XStep == 0) {
        text += TimePart(*sig, X, Y);
    }
    return text;
}
