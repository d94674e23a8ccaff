// Trace rendering: the plot rectangle, its clearing, the vertical scale of a record
// and the column-by-column trace.
#include "wavelib/Engine.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>


#include "platform/Image.h"
#include "dsp/ColumnScan.h"
#include "raster/ColumnFill.h"
#include "raster/PixelFill.h"
#include "raster/SceneJournal.h"
#include "wavelib/Summaries.h"

// Turns a record's samples into one vertical segment per pixel column and hands the segments to
// the scene journal as a single trace. The other draw calls end in DrawLine, which settles the
// scale and zero row, lets DrawColumns fill the shared fill_ and has FillTrace journal it. As
// fill_ is reused, a trace must be journalled before the next DrawColumns. SetCanvas has to set
// the record's rectangle first, because a record of zero width is skipped.
float NiceCeil(float x)
{
    if (!(x > 1e-30f)) return 0;
    if (x > 1e20f) x = 1e20f;
    int32_t e = Trunc32(std::log10(double(x)));
    // Trunc32 cuts towards zero, so below 1 the exponent is one too high: 0.37 has a logarithm of
    // -0.43, cut to 0, and needs -1.
    if (x < 1) e -= 1;
    const float p = float(std::pow(10.0, e - 1));
    const int32_t units = Trunc32(x / p);
    // Goes to the next multiple of 5 above units: 37 gives 40, and an exact 40 gives 45.
    return float((units + 5) / 5 * 5) * p;
}

void TWaveData::SetCanvas(TSignal* sig, int x, int y, int w, int h, TImage* image, TLine* lineX,
                          TLine* lineY)
{
    Img = image;
    Canv = image ? &image->Bitmap() : nullptr;
    LineX = lineX;
    LineY = lineY;
    if (!sig) return;
    sig->Rect.Left = x + MarginLeft + Border;
    sig->Rect.Top = y + Border;
    sig->Rect.Right = x + w - Border;
    sig->Rect.Bottom = y + h - MarginBottom - Border;
}

void TWaveData::ClearImg(TSignal* sig, uint32_t colour)
{
    {
        TScene scene(*this);
        if (scene.Painter()) {
            // Whole widget pixels, each the device pixels it covers.
            auto clearOne = [&](const TSignal* s) {
                QRect area;
                area.setCoords(Dev(s->Rect.Left - MarginLeft), Dev(s->Rect.Top),
                               Dev(s->Rect.Right + 1) - 1, Dev(s->Rect.Bottom + MarginBottom + 1) - 1);
                Journal().Fill(area, colour);
            };
            if (sig)
                clearOne(sig);
            else
                for (const TSignal* s : Waves) clearOne(s);
        }
    }
    Xvis = -1;
    Cleared = true;
}

void TWaveData::SetScaleY(TSignal* sig, float newScale, int iMode)
{
    if (!sig) return;
    if (newScale <= 0) {
        CalcMinMax(sig, 0, sig->Count);
        float span;
        // While ZeroY still holds the centre code, the span is symmetric about zero: values from
        // -3 to 7.2 give 2 * 7.5 = 15, or 0.05 per row over 300 rows.
        if (Trunc32(sig->ZeroY) == 32769)
            span = 2 * NiceCeil(std::max(-sig->MinValue, sig->MaxValue));
        else
            span = NiceCeil(sig->MaxValue - sig->MinValue);
        const int32_t rows = sig->Rect.Bottom - sig->Rect.Top;
        newScale = rows != 0 ? span / float(rows) : span / 100;
    }
    // An all-zero record has a span of 0, and the row arithmetic divides by the scale.
    if (newScale == 0) newScale = 1.0f;
    // Mode 1 only raises the scale. SettleScale passes the record's own scale, so a positive one
    // stays and an underived one is replaced.
    if (iMode == 1 && newScale <= sig->ScaleY) return;
    sig->ScaleY = newScale;
}

// First the extremes of every column, then their rows: the rows of a column wait on its
// scan and on a division, and worked out column after column that wait was paid at every
// column; apart, the scans follow each other and the rows are worked out in a stream.
// `d` is the record in device pixels; `sig` itself names the summary of its samples.
void TWaveData::DrawColumns(TSignal* sig, const TSignal& d)
{
    const TRectI& r = d.Rect;
    const int32_t z = RoundHalfAway(d.ZeroY);
    const float scaleY = d.ScaleY;
    const float scaleX = d.ScaleX;
    const int32_t width = r.Right - r.Left;
    int32_t n = Floor32(float(int64_t(sig->Count) - sig->FirstSample) / scaleX);
    n = std::max(std::min(n, width), 0);
    fill_->Begin(n);
    const TMinMaxPyramid* summary = SummaryFor(sig);

    columns_.resize(size_t(n));
    // Within int32 and from zero up, floor(i * ScaleX) is the product truncated: the
    // saturating helper is needed only for scales that reach past it (or are not numbers).
    const bool plainSteps = scaleX > 0 && double(n) * double(scaleX) < 2147483647.0;
    // Held in locals: the column kinds are bytes, and a byte's store may alias anything,
    // so the record's fields would be loaded again after every column.
    const int64_t count = sig->Count, first = sig->FirstSample;
    const float* data = sig->Data;
    TColumnExtremes* columns = columns_.data();
    int64_t prevK = 0;
    bool started = false;
    for (int32_t i = 0; i < n; ++i) {
        TColumnExtremes& c = columns[i];
        const double step = double(i) * scaleX;
        const int64_t k = first + (plainSteps ? int64_t(step) : int64_t(Floor32(step)));
        if (k >= count) {
            n = i;
            break;
        }
        // Columns left of the first sample of a view scrolled before it show nothing.
        if (k < 0) {
            c.Kind = TColumnExtremes::None;
            continue;
        }
        if (!started) prevK = k;
        if (k - prevK < 2) {
            c.Kind = TColumnExtremes::Sample;
            c.Lo = data[k];
        } else {
            c.Kind = TColumnExtremes::Range;
            if (k + 1 - prevK < kShortRun)
                ShortRunMinMax(data + prevK, k + 1 - prevK, c.Lo, c.Hi);
            else
                TMinMaxPyramid::RangeOf(summary, data, prevK, k + 1, c.Lo, c.Hi);
        }
        started = true;
        prevK = k;
    }

    // The segments, from the second column with a sample on: a lone sample joined to the
    // row before, a range over its own extremes. Given to the fill a run of columns at a
    // time (columns showing nothing end a run).
    rowsFrom_.resize(size_t(n));
    rowsTo_.resize(size_t(n));
    int32_t* rowsFrom = rowsFrom_.data();
    int32_t* rowsTo = rowsTo_.data();
    const int32_t top = r.Top, bottom = r.Bottom, left = r.Left;
    TColumnFill& fill = *fill_;
    int32_t prevRow = z, runLeft = 0, run = 0;
    started = false;
    for (int32_t i = 0; i < n; ++i) {
        const TColumnExtremes& c = columns[i];
        if (c.Kind == TColumnExtremes::None) {
            fill.AddColumns(left + runLeft, rowsFrom, rowsTo, run);
            run = 0;
            continue;
        }
        int32_t row, from = prevRow;
        if (c.Kind == TColumnExtremes::Sample) {
            row = SampleRow(z, c.Lo, scaleY, top, bottom);
        } else {
            row = TraceRow(z, c.Hi, scaleY, top, bottom);
            from = TraceRow(z, c.Lo, scaleY, top, bottom);
        }
        if (started) {
            if (run == 0) runLeft = i;
            rowsFrom[run] = from;
            rowsTo[run] = row;
            ++run;
        }
        started = true;
        prevRow = row;
    }
    fill.AddColumns(left + runLeft, rowsFrom, rowsTo, run);
}

// The column segments are kept for the end of the scene, as the spans of their columns
// where they are written row by row, else as rectangles.
void TWaveData::FillTrace(uint32_t colour)
{
    const bool direct = Canv && FillOpaqueRects(*Canv, {}, colour);
    const TColumnFill::Spans* spans = direct ? fill_->Dense() : nullptr;
    static const std::vector<QRect> kNone;
    Journal().Trace(fill_->Bounds(), colour, spans, spans ? kNone : direct ? fill_->DirectRects() : fill_->Rects());
}

void TWaveData::SettleScale(TSignal* sig)
{
    if (!sig || sig->Rect.Right == sig->Rect.Left) return;
    // Must precede the centring below, since SetScaleY recognises a centred record by the code
    // still in ZeroY.
    SetScaleY(sig, sig->ScaleY, 1);
    if (RoundHalfAway(sig->ZeroY) == 32769)
        sig->ZeroY = float((sig->Rect.Top + sig->Rect.Bottom) / 2);
}

void TWaveData::DrawLine(TSignal* sig)
{
    if (!sig || sig->Rect.Right == sig->Rect.Left) return;
    TScene scene(*this);
    SettleScale(sig);
    DrawColumns(sig, Device(*sig));
    if (!scene.Painter()) return;
    FillTrace(sig->Color == kPenColour ? PenColor : sig->Color);
}

void TWaveData::DrawWave(TSignal* sig)
{
    DrawLine(sig);
}

void TWaveData::DrawWave(TCompSignal& comp)
{
    TSignal* re = comp.Re;
    if (!re) return;
    TSignal* im = comp.Im;
    TScene scene(*this);
    const int yGrid = im ? std::max(re->Rect.Bottom, im->Rect.Bottom) : re->Rect.Bottom;
    DrawRuler(re, re->Rect.Bottom, RulerColor, yGrid);
    DrawLine(re);
    if (!im) return;
    // The imaginary part follows the real part's horizontal view but keeps its own vertical scale.
    im->ScaleX = re->ScaleX;
    im->FirstSample = re->FirstSample;
    im->SampleRate = re->SampleRate;
    im->XStep = re->XStep;
    DrawLine(im);
}

void TWaveData::DrawOver(TSignal* sig, TSignal* ref)
{
    if (!sig || !ref) return;
    // The reference should already be drawn; otherwise its unresolved scale is copied and derived
    // from sig's samples instead.
    sig->ZeroY = ref->ZeroY;
    sig->ScaleY = ref->ScaleY;
    DrawOverY(sig, ref);
}

void TWaveData::DrawOverY(TSignal* sig, TSignal* ref)
{
    if (!sig || !ref) return;
    sig->Rect = ref->Rect;
    sig->ScaleX = ref->ScaleX;
    sig->FirstSample = ref->FirstSample;
    DrawLine(sig);
}
