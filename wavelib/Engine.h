// TWaveData, the display engine, and TSignal, its record: the engine's chief header.
//
// The display engine: signal records, their drawing into the plot image, scales,
// marker placement, horizontal zoom and scroll, and the signal file.
//
// May include: the standard library, Qt Core/Gui/Widgets, platform/, raster/ (the pixel
// writing) and dsp/ (the signal processing). Nothing of the main window: the engine knows
// the plot only through the image, line, label and scroll-bar controls it is given.
#pragma once

#include <QString>
#include <QVector>
#include <QLine>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/SatInt.h"

class QIODevice;
class QImage;
class QLabel;
class QPainter;
class QScrollBar;
class TColumnFill;
class TSceneJournal;
struct TScaleSteps;
class TTextStamps;
class TImage;
class TLine;
struct TMeasurements;

struct TRectI {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRectI&, const TRectI&) = default;
};

// The vertical scale's divisions from the top down: the row, whether it gets a grid
// line (the zero row does not), and its label - empty near the top edge; the topmost
// label carries the prefix and unit.
struct TScaleLine {
    int32_t Row;
    bool Grid;
    QString Text;
    bool WithUnit;
};

// Code for "the centre row of Rect", resolved on the first draw.
inline constexpr float kZeroYCentre = 32769.0f;
// MarkValue when there is no marker; a marker exists when MarkValue > kNoMarkLimit.
inline constexpr float kNoMark = -1e20f;
inline constexpr float kNoMarkLimit = -1e19f;
// The colour that selects the engine's PenColor.
inline constexpr uint32_t kPenColour = 0xFFFFFFFF;

// One signal: float32 samples with their x axis, vertical scale and view.
// A time signal has SampleRate > 0; a spectrum has SampleRate 0 and XStep > 0.
// Created zero-filled by TWaveData::AddSignal and owned by that engine.
struct TSignal {
    float* Data = nullptr;      // Count samples, owned by the record (engine-managed)
    int32_t Count = 0;
    float SampleRate = 0;       // samples per second of a time signal
    float XStep = 0;            // Hz per sample of a spectrum
    double XOrigin = 0;         // x value of sample 0
    float Mean = 0;
    float MinValue = 0;
    float MaxValue = 0;
    TRectI Rect;                // plot rectangle in image pixels
    float ScaleY = 0;           // value units per pixel row; <= 0: derived on the next draw
    float ZeroY = kZeroYCentre; // pixel row of the value 0
    int32_t FirstSample = 0;    // sample in the first pixel column
    float ScaleX = 1.0f;        // samples per pixel column
    QString EdIzm;              // unit of the values, written as cp1251 in files
    uint32_t Color = 0;         // ARGB; kPenColour selects PenColor; 0 draws nothing visible
    uint64_t Generation = 0;    // bumped by every writer of Data: summaries of it go stale
    int32_t ZeroTail = 0;       // last samples that a cut-short file did not hold (zeros)
};

// Every code that writes a record's samples says so, so that the engine's min/max
// summaries of long records are rebuilt before they are read again.
inline void MarkChanged(TSignal* sig)
{
    if (sig) ++sig->Generation;
}

// The size of a record's plot rectangle in pixels.
inline int32_t PlotWidth(const TSignal& sig) { return sig.Rect.Right - sig.Rect.Left; }
inline int32_t PlotHeight(const TSignal& sig) { return sig.Rect.Bottom - sig.Rect.Top; }

// The samples the record's plot shows: from FirstSample over the plot's width.
std::span<const float> VisibleSamples(const TSignal& sig);

// A pair of records filled from one signal file; both belong to the engine.
struct TCompSignal {
    TSignal* Re = nullptr;
    TSignal* Im = nullptr;
};

class TWaveData {
public:
    TWaveData();
    ~TWaveData();
    TWaveData(const TWaveData&) = delete;
    TWaveData& operator=(const TWaveData&) = delete;

    // ---- records (WaveData.cpp)
    TSignal* AddSignal(int32_t n);
    TCompSignal AddCompSignal(int32_t n);
    void SetLength(TSignal* sig, int32_t n);
    void SetCompLength(TCompSignal& comp, int32_t n);
    void CalcMinMax(TSignal* sig, int32_t start, int32_t end);
    // The mean of Data[start .. end-1], also left in sig->Mean; kept while the record's
    // samples (their generation included) and the range stay the same.
    float CalcMean(TSignal* sig, int32_t start, int32_t end);
    // The automatic measurements of the samples the record's plot shows, kept likewise
    // while the samples, the view and the rate stay the same.
    const TMeasurements& MeasureVisible(const TSignal* sig);
    // Smallest and largest of Data[begin .. end-1], NaN skipped (+inf / -inf for none);
    // long records are answered from their min/max summary.
    void RangeMinMax(TSignal* sig, int64_t begin, int64_t end, float& lo, float& hi);
    int32_t nWaves() const { return static_cast<int32_t>(Waves.size()); }

    // ---- drawing (Draw.cpp)
    void SetCanvas(TSignal* sig, int x, int y, int w, int h, TImage* image, TLine* lineX,
                   TLine* lineY);
    void ClearImg(TSignal* sig, uint32_t colour);
    void SetScaleY(TSignal* sig, float newScale, int iMode);
    void DrawLine(TSignal* sig);
    void DrawWave(TSignal* sig);
    void DrawWave(TCompSignal& comp);
    void DrawOver(TSignal* sig, TSignal* ref);
    void DrawOverY(TSignal* sig, TSignal* ref);

    // ---- scales (Axes.cpp)
    void DrawRuler(TSignal* sig, int y, uint32_t colour, int yGrid);
    void VertScaleW(TSignal* sig);
    // The topmost label of the vertical scale, with its unit, drawn again over the
    // traces on a plate of the background, so that a trace passing it leaves it readable.
    void DrawScaleUnit(TSignal* sig);

    // ---- marker placement and readout (Marker.cpp)
    TSignal* SetVizir(TSignal* sig, int X);
    TSignal* SetMark(TSignal* sig, float value, bool centre);
    void XorDragLine(bool show);
    QString VizirText(TSignal* sig, int X, int Y);

    // ---- pointer gestures over the plot (Pointer.cpp)
    TSignal* onMouseDown(int X, int Y, TSignal* sig);
    void onMouseMove(int X, int Y, TSignal* sig);
    TSignal* onMouseUp(int X, int Y, QScrollBar* scrollBar, bool independent, TSignal* sig);

    // ---- horizontal zoom and scroll (Zoom.cpp)
    // mode: 0 zoom out, 1 zoom in, 2 refresh (fits a signal narrower than the plot).
    // `drawTrace` false: the caller draws the trace itself over everything else once the
    // rest of the plot is drawn, so a trace drawn here first would only be covered.
    void onScaleX(TSignal* sig, int mode, QScrollBar* scrollBar, bool drawTrace = true);
    void onScroll(TSignal* sig, QScrollBar* scrollBar);
    // The wheel: `notches` > 0 zooms in (halving the samples per column per notch),
    // < 0 zooms out, about the sample under column X; false when the view is at its limit.
    bool onWheelZoom(TSignal* sig, int X, int notches, QScrollBar* scrollBar);
    // Scrolls by a tenth of the view per notch (> 0 towards the start); false at the end.
    bool onWheelScroll(TSignal* sig, int notches, QScrollBar* scrollBar);
    // A view given whole (a view taken back, the whole record): `first` is kept inside the
    // record at `scale` samples per column; false when the view was that already or the
    // scale is no positive number.
    bool SetView(TSignal* sig, int32_t first, float scale, QScrollBar* scrollBar);

    // ---- spectrum transform and window of records (Transform.cpp; the arithmetic in dsp/)
    // The N = 2^m magnitudes of src's samples from offset (N from src's Count when m < 2)
    // into dst, which becomes a spectrum of XStep = rate / N; returns N / 2, 0 when refused.
    int32_t Spectrum(TSignal* dst, TSignal* src, int m, int32_t offset);
    // Hann window (peak 2) on n samples, into dst; both absent releases the table.
    void HannWindow(TSignal* dst, TSignal* src, int32_t n);

    // ---- scenes on the canvas: nested begin/end pairs share one painter.
    QPainter* BeginScene();
    void EndScene();
    // The part of the image the last scene that drew sent to the screen.
    QRect LastChanged() const;

    // ---- the image's pixels: a record's geometry (Rect, ZeroY, ScaleY, ScaleX) and the
    // margins are in the plot's widget pixels, as the mouse and the lines over the plot
    // are; the drawing works in the image's device pixels, Ratio() of them per widget
    // pixel, so that a screen of finer pixels gets a plot of that detail.
    double Ratio() const;
    // A copy of the record with its geometry in device pixels (its samples shared).
    TSignal Device(const TSignal& sig) const;
    // A widget pixel coordinate or length in device pixels.
    int32_t Dev(int32_t v) const;

    // ---- fields
    QImage* Canv = nullptr;      // the bitmap of Img
    TImage* Img = nullptr;
    TLine* LineY = nullptr;      // horizontal drag line
    TLine* LineX = nullptr;      // vertical marker line
    bool Dragging = false;
    int32_t DownY = 0, CurY = 0, DownX = 0, CurX = 0, AnchorY = 0;
    bool Cleared = false;
    bool Busy = false;
    uint32_t PenColor = 0xFFFFFFFF;
    uint32_t BackColor = 0xFF2F4F4F;
    uint32_t RulerColor = 0xFF98FB98;
    uint32_t MidColor = 0xFF98FB98;
    uint32_t GridColor = 0xFFA9A9A9;
    std::vector<TSignal*> Waves;  // every record made by this engine, in creation order
    float VizirValue = 0;
    QLabel* VizirLabel = nullptr;
    int32_t LabelOffsetX = 0, LabelOffsetY = 0;
    int32_t Xvis = -1;
    int32_t VizirTop = 0, VizirBottom = 0;
    float MarkValue = kNoMark;
    int32_t MouseMode = 0;       // 0 none, 2 zoom, 4 marker and measure
    int32_t DragShown = 0;       // pointer mode under which the drag line is shown
    int32_t MarginBottom = 14;
    int32_t MarginLeft = 24;
    int32_t Border = 5;

private:
    struct Scene;
    std::unique_ptr<Scene> scene_;
    TSceneJournal& Journal();
    void ShowScene();
    std::unique_ptr<TColumnFill> fill_;  // a trace's column segments, reused across draws
    struct Summaries;
    std::unique_ptr<Summaries> summaries_;  // min/max summaries of long records
    const class TMinMaxPyramid* SummaryFor(const TSignal* sig);
    struct Kept;
    std::unique_ptr<Kept> kept_;  // statistics of unchanged records
    void DrawColumns(TSignal* sig, const TSignal& d);
    // A column's smallest and largest sample (one sample alone when the column holds one).
    struct TColumnExtremes {
        enum : uint8_t { None, Sample, Range } Kind = None;
        float Lo = 0, Hi = 0;
    };
    std::vector<TColumnExtremes> columns_;  // reused across draws
    std::vector<int32_t> rowsFrom_, rowsTo_;  // the columns' segments, reused likewise
    void FillTrace(uint32_t colour);
    // What drawing a trace settles first: a scale not yet worked out, the centre row.
    void SettleScale(TSignal* sig);
    std::unique_ptr<TTextStamps> stamps_;  // the scale labels' finished pixels
    // The scale's divisions of the last record drawn, while its scale and the decimal
    // separator of their texts stay the same: the scale and its unit label ask for them
    // twice a pass.
    struct ScaleLinesMemo {
        TRectI Rect;
        float ScaleY = 0, ZeroY = 0;
        QString EdIzm;
        QChar Separator;
        double Ratio = 1;
        bool Valid = false;
        std::vector<TScaleLine> Lines;
    } scaleLines_;
    const std::vector<TScaleLine>& ScaleLines(const TSignal& sig);
    std::unique_ptr<TScaleSteps> scaleSteps_;  // the vertical scale as last drawn
    // VertScaleW's own drawing, which the kept steps stand for while its key holds.
    bool DrawVertScale(QPainter& p, const TSignal& sig, const TSignal& d);
    // The topmost label at `left`, both in device pixels.
    void UnitLabel(QPainter& p, int left, const TScaleLine& line);
    int UnitLabelLeft(const TSignal& sig) const;
    // A scale label on the background; its box's left edge (right edge) at x, top at y.
    void Label(QPainter& p, int x, int y, const QString& text, bool alignRight = false);
    // A grid or axis line of one pixel, from (x1, y1) to (x2, y2), one of them equal.
    void AxisLine(int x1, int y1, int x2, int y2, uint32_t colour);
};

// One scene on the engine's canvas for the lifetime of the object: every exit of a
// drawing routine closes what it opened. Painter() is null while there is no canvas.
class TScene {
public:
    explicit TScene(TWaveData& engine) : engine_(engine), painter_(engine.BeginScene()) {}
    ~TScene() { if (painter_) engine_.EndScene(); }
    TScene(const TScene&) = delete;
    TScene& operator=(const TScene&) = delete;
    QPainter* Painter() const { return painter_; }

private:
    TWaveData& engine_;
    QPainter* painter_;
};

// ---- pure helpers of the drawing arithmetic (Draw.cpp, Axes.cpp)
float NiceCeil(float x);
// The ruler's tick rounding on decimal digits: 1->1, 3->2, 7->5, 8->10, 14->10, 15->20 ...
int32_t RoundTick(int32_t tick);
// trunc(d) kept in [top, bottom], NaN as 0: what Trunc32 and a clamp give, without the
// saturation's branches, since the clamp in double leaves nothing to saturate.
inline int32_t RowWithin(double d, int32_t top, int32_t bottom)
{
    if (std::isnan(d)) d = 0;
    return static_cast<int32_t>(std::clamp(d, double(top), double(bottom)));
}
// Row of a column's smallest or largest value: trunc(zeroRow - value / scaleY) with the
// quotient rounded to float32, kept in [top, bottom].
inline int32_t TraceRow(int32_t zeroRow, float value, float scaleY, int32_t top, int32_t bottom)
{
    const float quotient = value / scaleY;
    return RowWithin(double(zeroRow) - double(quotient), top, bottom);
}
// Row of a single sample: the same without the float32 rounding of the quotient.
inline int32_t SampleRow(int32_t zeroRow, float value, float scaleY, int32_t top, int32_t bottom)
{
    return RowWithin(double(zeroRow) - double(value) / double(scaleY), top, bottom);
}

// The horizontal ruler's layout for a record with an x axis: the unit, its multiplier,
// the tick in that unit and the pixel offset / first value of the tick grid.
struct TRulerLayout {
    QString Unit;
    double Multiplier = 1;
    int32_t Tick = 1;
    int32_t Offset = 0;
    double Start = 0;
};
// False for a record without a usable x axis (no rate and no step, or a scale <= 0).
bool RulerLayout(const TSignal& sig, TRulerLayout& layout);
// The ruler's ticks that fit, left to right: column from Rect.Left and label in the unit.
struct TRulerTick {
    int32_t Column;
    int32_t Label;
    friend bool operator==(const TRulerTick&, const TRulerTick&) = default;
};
// `ratio`: device pixels per widget pixel of a record given in device pixels (the
// distances the layout keeps are widget pixels).
std::vector<TRulerTick> RulerTicks(const TSignal& sig, const TRulerLayout& layout,
                                   double ratio = 1);
// The vertical scale's step: 1, 2 or 5 times a power of ten for `rows` rows at scaleY.
double VertScaleStep(int32_t rows, float scaleY, double ratio = 1);
// The vertical scale's divisions from the top down (VertScaleLines below).
std::vector<TScaleLine> VertScaleLines(const TSignal& sig, double ratio = 1);

// ---- number texts (Format.cpp)
QString FormatSig(double x, int digits, bool trim);
QString FormatWithPrefix(double x, int digits, bool trim);
double PixelToX(const TSignal* sig, int px);
int32_t XToPixel(const TSignal* sig, double x);

// ---- signal file (SigFile.cpp): 0 on success, -2 on failure.
int ReadSig(TWaveData& engine, const QString& fileName, TCompSignal& comp);
// The same from an open device (a file, a buffer); fileName only names it in messages.
int ReadSig(TWaveData& engine, QIODevice& device, const QString& fileName, TCompSignal& comp);
int WriteSig(TWaveData& engine, const QString& fileName, const TCompSignal& comp);
int WriteSig(TWaveData& engine, QIODevice& device, const TCompSignal& comp);
