// Trace rendering: the plot rectangle, its clearing, the vertical scale of a record
// and the column-by-column trace.
#include "wavelib/Engine.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Image.h"
#include "wavelib/ColumnFill.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

} // namespace

float NiceCeil(float x)
{
    if (!(x > 1e-30f)) return 0;
    if (x > 1e20f) x = 1e20f;
    int32_t e = Trunc32(std::log10(double(x)));
    if (x < 1) e -= 1;
    const float p = float(std::pow(10.0, e - 1));
    const int32_t units = Trunc32(x / p);
    return float((units + 5) / 5 * 5) * p;
}

int32_t TraceRow(int32_t zeroRow, float value, float scaleY, int32_t top, int32_t bottom)
{
    const float quotient = value / scaleY;
    return std::clamp(Trunc32(double(zeroRow) - double(quotient)), top, bottom);
}

int32_t SampleRow(int32_t zeroRow, float value, float scaleY, int32_t top, int32_t bottom)
{
    return std::clamp(Trunc32(double(zeroRow) - double(value) / double(scaleY)), top, bottom);
}

void ColumnMinMax(const float* data, int64_t n, float& lo, float& hi)
{
    float l = kInf, h = -kInf;
    int64_t i = 0;
#if defined(__SSE2__)
    // minps/maxps return their second operand when either is NaN: with the running
    // value second, a NaN sample is skipped exactly as the scalar comparison skips it.
    if (n >= 16) {
        __m128 l0 = _mm_set1_ps(kInf), l1 = l0;
        __m128 h0 = _mm_set1_ps(-kInf), h1 = h0;
        for (; i + 8 <= n; i += 8) {
            const __m128 a = _mm_loadu_ps(data + i);
            const __m128 b = _mm_loadu_ps(data + i + 4);
            l0 = _mm_min_ps(a, l0);
            l1 = _mm_min_ps(b, l1);
            h0 = _mm_max_ps(a, h0);
            h1 = _mm_max_ps(b, h1);
        }
        alignas(16) float ls[4], hs[4];
        _mm_store_ps(ls, _mm_min_ps(l0, l1));
        _mm_store_ps(hs, _mm_max_ps(h0, h1));
        for (int j = 0; j < 4; ++j) {
            l = std::min(l, ls[j]);
            h = std::max(h, hs[j]);
        }
    }
#endif
    for (; i < n; ++i) {
        const float v = data[i];
        if (v < l) l = v;
        if (v > h) h = v;
    }
    lo = l;
    hi = h;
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
        if (QPainter* p = scene.Painter()) {
            const QColor fill = QColor::fromRgba(colour);
            auto clearOne = [&](const TSignal* s) {
                QRect area;
                area.setCoords(s->Rect.Left - MarginLeft, s->Rect.Top, s->Rect.Right,
                               s->Rect.Bottom + MarginBottom);
                p->fillRect(area, fill);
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
        if (Trunc32(sig->ZeroY) == 32769)
            span = 2 * NiceCeil(std::max(-sig->MinValue, sig->MaxValue));
        else
            span = NiceCeil(sig->MaxValue - sig->MinValue);
        const int32_t rows = sig->Rect.Bottom - sig->Rect.Top;
        newScale = rows != 0 ? span / float(rows) : span / 100;
    }
    if (newScale == 0) newScale = 1.0f;
    if (iMode == 1 && newScale <= sig->ScaleY) return;
    sig->ScaleY = newScale;
}

void TWaveData::DrawColumns(TSignal* sig)
{
    const TRectI& r = sig->Rect;
    const int32_t z = RoundHalfAway(sig->ZeroY);
    const float scaleY = sig->ScaleY;
    const int32_t width = r.Right - r.Left;
    int32_t n = Floor32(float(int64_t(sig->Count) - sig->FirstSample) / sig->ScaleX);
    n = std::min(n, width);
    fill_->Begin(n);

    int32_t prevRow = z;
    int64_t prevK = 0;
    bool started = false;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t k = int64_t(sig->FirstSample) + Floor32(double(i) * sig->ScaleX);
        if (k >= sig->Count) break;
        // Columns left of the first sample of a view scrolled before it show nothing.
        if (k < 0) continue;
        if (!started) prevK = k;
        int32_t row;
        if (k - prevK < 2) {
            row = SampleRow(z, sig->Data[k], scaleY, r.Top, r.Bottom);
        } else {
            float lo, hi;
            ColumnMinMax(sig->Data + prevK, k - prevK + 1, lo, hi);
            row = TraceRow(z, hi, scaleY, r.Top, r.Bottom);
            prevRow = TraceRow(z, lo, scaleY, r.Top, r.Bottom);
        }
        if (started) fill_->Add(r.Left + i, prevRow, row);
        started = true;
        prevRow = row;
        prevK = k;
    }
}

// The column segments are filled as rectangles in one call: a 1-pixel line per column
// costs the rasteriser several times as much as the same pixels filled.
void TWaveData::DrawLine(TSignal* sig)
{
    if (!sig || sig->Rect.Right == sig->Rect.Left) return;
    TScene scene(*this);
    SetScaleY(sig, sig->ScaleY, 1);
    int32_t z = RoundHalfAway(sig->ZeroY);
    if (z == 32769) {
        z = (sig->Rect.Top + sig->Rect.Bottom) / 2;
        sig->ZeroY = float(z);
    }
    DrawColumns(sig);
    QPainter* p = scene.Painter();
    if (!p) return;
    const std::vector<QRect>& rects = fill_->Rects();
    if (rects.empty()) return;
    const QPen pen = p->pen();
    p->setPen(Qt::NoPen);
    p->setBrush(QColor::fromRgba(sig->Color == kPenColour ? PenColor : sig->Color));
    p->drawRects(rects.data(), int(rects.size()));
    p->setBrush(Qt::NoBrush);
    p->setPen(pen);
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
    im->ScaleX = re->ScaleX;
    im->FirstSample = re->FirstSample;
    im->SampleRate = re->SampleRate;
    im->XStep = re->XStep;
    DrawLine(im);
}

void TWaveData::DrawOver(TSignal* sig, TSignal* ref)
{
    if (!sig || !ref) return;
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
