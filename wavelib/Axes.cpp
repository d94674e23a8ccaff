// The two scales round a plot rectangle: the horizontal ruler with its vertical grid
// and x labels, and the vertical scale with its horizontal grid, labels and zero line.
#include "wavelib/Engine.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Formats.h"
#include "raster/PixelFill.h"
#include "raster/SceneJournal.h"
#include "raster/TextStamp.h"
#include "wavelib/ScaleSteps.h"

namespace {

constexpr uint32_t kZeroTickColour = 0xFF0000FF;
constexpr uint32_t kTickColour = 0xFF808080;
// No tick label comes closer than this to the right end, where the unit stands.
constexpr int kRulerRightGap = 50;
constexpr int kUnitFromRight = 20;
// Labels of the vertical scale keep clear of the top edge by this many rows.
constexpr int kLabelTopClearance = 17;
// Divisions the vertical scale can ever need are a handful; more means a degenerate scale.
constexpr int64_t kMaxDivisions = 1000;

QPen Stroke(uint32_t argb)
{
    return QPen(QColor::fromRgba(argb), 1);
}

// The labels' pen, set only when it is another: a new pen costs an allocation, and a
// pass draws some thirty labels in two colours.
void SetStroke(QPainter& p, uint32_t argb)
{
    const QPen& pen = p.pen();
    if (pen.style() == Qt::SolidLine && pen.widthF() == 1 && pen.brush().style() == Qt::SolidPattern &&
        pen.color().rgba() == argb && pen.capStyle() == Qt::SquareCap &&
        pen.joinStyle() == Qt::BevelJoin && !pen.isCosmetic())
        return;
    p.setPen(Stroke(argb));
}

struct TUnit {
    double Limit;
    double Multiplier;
    const char16_t* Text;
};

constexpr TUnit kTimeUnits[] = {
    {0.75, 1, u"с"}, {0.00075, 1e-3, u"мс"}, {7.5e-7, 1e-6, u"мкс"}, {0, 1e-9, u"нс"}};
constexpr TUnit kFreqUnits[] = {
    {7.5e8, 1e9, u"ГГц"}, {7.5e5, 1e6, u"МГц"}, {750, 1e3, u"кГц"}, {0, 1, u"Гц"}};

template <size_t N>
const TUnit& PickUnit(const TUnit (&units)[N], double span)
{
    for (const TUnit& u : units)
        if (span >= u.Limit) return u;
    return units[N - 1];
}

bool IsTime(const TSignal& sig)
{
    return sig.SampleRate > 0;
}

// Columns per tick of the ruler (before rounding).
double TickPitch(const TSignal& sig, const TRulerLayout& layout)
{
    const double perTick = layout.Tick * layout.Multiplier;
    return IsTime(sig) ? perTick / sig.ScaleX * sig.SampleRate : perTick / sig.ScaleX / sig.XStep;
}

int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Column (from Rect.Left) of tick k, before the half-sample centring.
int32_t TickColumn(const TSignal& sig, const TRulerLayout& layout, int64_t k)
{
    const double perTick = double(k) * layout.Tick;
    const double shift = sig.FirstSample / double(sig.ScaleX);
    const double column = IsTime(sig)
                              ? perTick / sig.ScaleX * sig.SampleRate * layout.Multiplier - shift
                              : perTick / sig.ScaleX / sig.XStep * layout.Multiplier - shift;
    return Saturate(int64_t(RoundHalfAway(column)) + layout.Offset);
}

// The prefix and unit of the vertical scale, and the factor of that prefix as the
// label of the largest division reads it.
void ScaleUnit(double largest, const QString& edIzm, QString& unit, double& ratio)
{
    const QString text = FormatWithPrefix(largest, 2, false) + edIzm;
    const int space = text.indexOf(QLatin1Char(' '));
    unit = space >= 0 ? text.mid(space) : QString();
    double shown = 0;
    ratio = 1;
    if (largest != 0 && TryStrToFloat(text.left(std::max(space, 0)), shown))
        ratio = shown / largest;
}

} // namespace

void TWaveData::Label(QPainter& p, int x, int y, const QString& text, bool alignRight)
{
    const QRect ink = stamps_->Ink(p, x, y, text, alignRight, BackColor);
    Journal().Text(QPoint(x, y), ink, text, p.font(), p.pen().color().rgba(), alignRight,
                   BackColor);
}

void TWaveData::AxisLine(int x1, int y1, int x2, int y2, uint32_t colour)
{
    Journal().Line(x1, y1, x2, y2, colour);
}

int32_t RoundTick(int32_t tick)
{
    if (tick <= 1) return 1;
    int64_t power = 1;
    while (tick / power >= 10) power *= 10;
    int64_t first = tick / power;
    const int64_t second = power >= 10 ? (tick / (power / 10)) % 10 : 0;
    if (second >= 5) ++first;
    if (first >= 10) {
        first = 1;
        power *= 10;
    }
    if (first == 3)
        first = 2;
    else if (first >= 4 && first <= 7)
        first = 5;
    else if (first >= 8) {
        first = 1;
        power *= 10;
    }
    return Saturate(first * power);
}

bool RulerLayout(const TSignal& sig, TRulerLayout& layout)
{
    if (!(sig.ScaleX > 0) || !std::isfinite(sig.ScaleX)) return false;
    const bool time = IsTime(sig);
    if (!time && !(sig.XStep > 0)) return false;
    const double width = sig.Rect.Right - sig.Rect.Left;
    const double span = time ? width * sig.ScaleX / sig.SampleRate / 6
                             : double(sig.ScaleX) * sig.XStep * 100;
    const TUnit& unit = time ? PickUnit(kTimeUnits, span) : PickUnit(kFreqUnits, span);
    layout.Unit = QString::fromUtf16(unit.Text);
    layout.Multiplier = unit.Multiplier;
    int32_t tick = RoundHalfAway(span / unit.Multiplier);
    if (tick == 0) tick = 1;
    layout.Tick = RoundTick(tick);

    const double step = layout.Tick * unit.Multiplier;
    const double r = std::fmod(sig.XOrigin, step);
    const double toFirst = step - r;
    layout.Offset = time ? RoundHalfAway(toFirst / sig.ScaleX * sig.SampleRate)
                         : RoundHalfAway(toFirst / sig.ScaleX / sig.XStep);
    layout.Start = double(float(sig.XOrigin));
    if (layout.Offset != 0) layout.Start += toFirst;
    return true;
}

std::vector<TRulerTick> RulerTicks(const TSignal& sig, const TRulerLayout& layout, double ratio)
{
    std::vector<TRulerTick> ticks;
    const double pitch = TickPitch(sig, layout);
    if (!(pitch > 0) || !std::isfinite(pitch)) return ticks;
    const int32_t width = sig.Rect.Right - sig.Rect.Left;
    // Ticks left of the view are skipped by arithmetic, not by walking to them; the
    // walk itself is bounded, so a degenerate pitch cannot keep it going.
    const double before = (sig.FirstSample / double(sig.ScaleX) - layout.Offset) / pitch;
    const int64_t first = std::clamp<int64_t>(int64_t(std::floor(before)) - 1, 0, INT32_MAX);
    for (int64_t k = first; k <= first + std::max(width, 0) + 2; ++k) {
        int32_t px = TickColumn(sig, layout, k);
        if (px < 0) continue;
        px = Trunc32(px + 0.5 / sig.ScaleX);
        if (px > width - std::lround(kRulerRightGap * ratio)) break;
        ticks.push_back({px, RoundHalfAway(layout.Start / layout.Multiplier + double(k) * layout.Tick)});
    }
    return ticks;
}

double VertScaleStep(int32_t rows, float scaleY, double ratio)
{
    const int32_t d = std::min<int32_t>(rows / 3, std::lround(50 * ratio));
    const double v = double(d) * scaleY;
    const int32_t e = Floor32(std::log10(double(float(v))));
    const double power = std::pow(10.0, e);
    int32_t m = Trunc32(v / power);
    if (m == 0)
        m = 1;
    else if (m == 3)
        m = 2;
    else if (m >= 4)
        m = 5;
    return m * power;
}

void TWaveData::DrawRuler(TSignal* sig, int y, uint32_t colour, int yGrid)
{
    if (!sig) return;
    TScene scene(*this);
    QPainter* p = scene.Painter();
    if (!p) return;
    const TSignal d = Device(*sig);
    const TRectI& r = d.Rect;
    y = Dev(y);
    yGrid = Dev(yGrid);
    AxisLine(r.Left, y, r.Right - 1, y, colour);

    TRulerLayout layout;
    if (!RulerLayout(d, layout)) return;
    for (const TRulerTick& tick : RulerTicks(d, layout, Ratio())) {
        const int x = r.Left + tick.Column;
        AxisLine(x, yGrid, x, r.Top, tick.Label == 0 ? kZeroTickColour : kTickColour);
        SetStroke(*p, colour);
        Label(*p, x, y + Dev(1), QString::number(tick.Label));
    }
    SetStroke(*p, colour);
    // A unit wider than the room before the image's edge ("МГц") moves left to stay whole.
    const int unitWidth = stamps_->Width(*p, layout.Unit);
    const int unitLeft = std::min(r.Right - Dev(kUnitFromRight), Canv->width() - unitWidth);
    Label(*p, unitLeft, y + Dev(1), layout.Unit);
}

std::vector<TScaleLine> VertScaleLines(const TSignal& sig, double ratio)
{
    std::vector<TScaleLine> lines;
    const TRectI& r = sig.Rect;
    const double step = VertScaleStep(r.Bottom - r.Top, sig.ScaleY, ratio);
    if (!(step > 0) || !std::isfinite(step)) return lines;
    const double zero = sig.ZeroY;
    const int32_t inset = std::lround(6 * ratio);
    const int32_t clearance = std::lround(kLabelTopClearance * ratio);
    const int64_t kTop = Trunc32((zero - (r.Top + inset)) * sig.ScaleY / step);
    int64_t kBottom = Trunc32((zero - (r.Bottom - inset)) * sig.ScaleY / step);
    if (kBottom >= 0) kBottom += 1;
    if (kTop - kBottom > kMaxDivisions) return lines;

    QString unit;
    double prefix;
    ScaleUnit(double(std::max(std::abs(kTop), std::abs(kBottom))) * step, sig.EdIzm, unit, prefix);
    bool unitPending = true;
    for (int64_t k = kTop; k >= kBottom; --k) {
        TScaleLine line;
        line.Row = Trunc32(zero - RoundHalfAway(double(k) * step / sig.ScaleY));
        line.Grid = line.Row != zero;
        line.WithUnit = false;
        if (line.Row - r.Top > clearance) {
            line.Text = FormatSig(double(k) * step * prefix, 2, true);
            if (unitPending) {
                line.Text += unit;
                line.WithUnit = true;
                unitPending = false;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

const std::vector<TScaleLine>& TWaveData::ScaleLines(const TSignal& sig)
{
    ScaleLinesMemo& m = scaleLines_;
    const double ratio = Ratio();
    // Compared as bits: the divisions are a function of exactly these values.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const QChar separator = formats::DecimalSeparator();
    if (!(m.Valid && m.Rect == sig.Rect && same(m.ScaleY, sig.ScaleY) && same(m.ZeroY, sig.ZeroY) &&
          m.EdIzm == sig.EdIzm && m.Separator == separator && m.Ratio == ratio)) {
        m.Lines = VertScaleLines(sig, ratio);
        m.Ratio = ratio;
        m.Separator = separator;
        m.Rect = sig.Rect;
        m.ScaleY = sig.ScaleY;
        m.ZeroY = sig.ZeroY;
        m.EdIzm = sig.EdIzm;
        m.Valid = true;
    }
    return m.Lines;
}

// The left edge of the topmost label, the one with the unit.
int TWaveData::UnitLabelLeft(const TSignal& sig) const
{
    return Dev(sig.Rect.Left + 1 - MarginLeft + Border);
}

namespace {

uint32_t Bits(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

} // namespace

void TWaveData::VertScaleW(TSignal* sig)
{
    if (!sig || sig->Rect.Right == sig->Rect.Left) return;
    TScene scene(*this);
    QPainter* p = scene.Painter();
    if (!p) return;
    const TSignal d = Device(*sig);
    TScaleStepsKey key;
    key.Rect = sig->Rect;
    key.DeviceRect = d.Rect;
    key.ScaleY = Bits(d.ScaleY);
    key.ZeroY = Bits(d.ZeroY);
    key.EdIzm = d.EdIzm;
    key.Separator = formats::DecimalSeparator();
    key.Ratio = Ratio();
    key.Ruler = RulerColor;
    key.Grid = GridColor;
    key.Mid = MidColor;
    key.Back = BackColor;
    key.MarginLeft = MarginLeft;
    key.Border = Border;
    key.Font = p->font();
    key.Hints = int(p->renderHints());
    key.Plain = !p->hasClipping() && p->transform().isIdentity() && p->opacity() == 1.0 &&
                p->compositionMode() == QPainter::CompositionMode_SourceOver;
    key.Device = p->device();
    if (key.Device && key.Device->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(key.Device);
        key.DeviceFormat = int(image->format());
        key.DotsPerMeter = image->dotsPerMeterX();
    }
    TScaleSteps& kept = *scaleSteps_;
    if (kept.Valid && kept.Key == key) {
        Journal().Append(kept.Steps);
        if (kept.Labelled) SetStroke(*p, RulerColor);
        return;
    }
    const size_t from = Journal().Size();
    kept.Labelled = DrawVertScale(*p, *sig, d);
    const std::span<const TSceneJournal::Step> drawn = Journal().Steps().subspan(from);
    kept.Steps.assign(drawn.begin(), drawn.end());
    kept.Key = std::move(key);
    kept.Valid = true;
}

bool TWaveData::DrawVertScale(QPainter& p, const TSignal& sig, const TSignal& d)
{
    const TRectI& r = d.Rect;
    bool labelled = false;
    AxisLine(r.Left, 0, r.Left, r.Bottom, RulerColor);

    for (const TScaleLine& line : ScaleLines(d)) {
        if (line.Grid) AxisLine(r.Left, line.Row, r.Right, line.Row, GridColor);
        if (line.Text.isEmpty()) continue;
        labelled = true;
        if (line.WithUnit) {
            UnitLabel(p, UnitLabelLeft(sig), line);
            continue;
        }
        SetStroke(p, RulerColor);
        Label(p, r.Left - Dev(2), line.Row - Dev(6), line.Text, true);
    }

    if (d.ZeroY > float(r.Top) && d.ZeroY < float(r.Bottom)) {
        const int32_t zero = Trunc32(d.ZeroY);
        AxisLine(r.Left, zero, r.Right - 1, zero, MidColor);
    }
    return labelled;
}

void TWaveData::DrawScaleUnit(TSignal* sig)
{
    if (!sig || sig->Rect.Right == sig->Rect.Left) return;
    for (const TScaleLine& line : ScaleLines(Device(*sig))) {
        if (!line.WithUnit) continue;
        TScene scene(*this);
        if (QPainter* p = scene.Painter()) UnitLabel(*p, UnitLabelLeft(*sig), line);
        return;
    }
}

// The topmost label stands over the plot, on a plate of the background under the whole
// label: the traces, the grid line and the axis it straddles would otherwise run through
// its letters. The scale draws it so already, since the refresh ends by drawing it again
// over all the traces.
void TWaveData::UnitLabel(QPainter& p, int left, const TScaleLine& line)
{
    const int top = line.Row - Dev(6);
    const QRect plate(left, top, stamps_->Width(p, line.Text), stamps_->Height(p));
    Journal().Fill(plate, BackColor);
    SetStroke(p, RulerColor);
    Label(p, left, top, line.Text);
}
