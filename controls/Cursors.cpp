// The cursors A and B over the plot: placed by their button, dragged by the mouse,
// re-placed after every refresh of the plot, taken away by the button or Esc.
#include "controls/Cursors.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "app/MainWindow.h"
#include "platform/Formats.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/SatInt.h"

// Converts between x values and plot columns, reads samples at an x value, and runs the cursors A
// and B on top of that. The shared Cursors pair stores x values: placing or dragging turns a
// column into an x value, and ShowCursors then works out the line positions and the readout from
// the pair again. A record with no sample rate but a positive XStep is on a frequency axis, and
// this test selects the formulas and units. The pair remembers the axis it was placed on and is
// switched off when the current record has the other one.
bool IsSpectrum(const TSignal& sig) { return sig.SampleRate == 0 && sig.XStep > 0; }

double CursorX(const TSignal& sig, int column)
{
    if (IsSpectrum(sig)) return PixelToX(&sig, column);
    // Neither axis is defined here, and the division below needs a nonzero rate.
    if (sig.SampleRate == 0) return 0;
    // With FirstSample 100, Rect.Left 40, ScaleX 2 and a rate of 1000, column 90 is sample 100 +
    // 50 * 2 = 200, which is 0.2 s past XOrigin.
    return (sig.FirstSample + double(column - sig.Rect.Left) * sig.ScaleX) / sig.SampleRate +
           sig.XOrigin;
}

std::optional<int> CursorColumn(const TSignal& sig, double x)
{
    if (!std::isfinite(x)) return std::nullopt;
    int column = 0;
    if (IsSpectrum(sig)) {
        column = XToPixel(&sig, x);
    } else {
        // Written as a negation so that a NaN scale is refused too.
        if (sig.SampleRate == 0 || !(sig.ScaleX > 0)) return std::nullopt;
        const double s = (x - sig.XOrigin) * sig.SampleRate;
        // The inverse of CursorX: 0.2 s past the origin is sample 200, and (200 - 100) / 2 = 50
        // columns from Rect.Left.
        const double c = (s - sig.FirstSample) / sig.ScaleX;
        // Checked before rounding to int, since a far-off x would overflow it; NaN fails the test
        // as well.
        if (!(std::fabs(c) < 1e9)) return std::nullopt;
        column = sig.Rect.Left + RoundHalfAway(c);
    }
    // Right is exclusive: a rectangle from 40 to 640 accepts columns 40 to 639.
    if (column < sig.Rect.Left || column >= sig.Rect.Right) return std::nullopt;
    return column;
}

std::optional<double> ValueAt(const TSignal& sig, double x)
{
    double position = 0;
    if (IsSpectrum(sig))
        position = (x - sig.XOrigin) / sig.XStep;
    else if (sig.SampleRate > 0)
        position = (x - sig.XOrigin) * sig.SampleRate;
    else
        return std::nullopt;
    // Each sample covers half a step to either side. With Count 100, positions between -0.5 and
    // 99.5 round to 0..99; the ends are excluded because they would round to -1 and 100. An empty
    // record accepts nothing.
    if (!(position > -0.5 && position < sig.Count - 0.5) || !sig.Data) return std::nullopt;
    return sig.Data[RoundHalfAway(position)];
}

namespace {

QString Prefixed(double x, const QString& unit) { return FormatWithPrefix(x, 4, true) + unit; }
QString Decibels(double x, const QString& unit) { return FormatFixed(x, 9, 2) + QLatin1Char(' ') + unit; }

QString Level(const std::optional<double>& v, bool spectrum)
{
    // A dash keeps a missing value apart from a real zero.
    if (!v) return QStringLiteral("—");
    return spectrum ? Decibels(*v, QStringLiteral("дБм")) : Prefixed(*v, QStringLiteral("В"));
}

QString Places(const TCursorPair& p)
{
    const QString unit = p.Spectrum ? QStringLiteral("Гц") : QStringLiteral("с");
    QString text = QStringLiteral("A: ") + Prefixed(p.A, unit) + QStringLiteral("   B: ") +
                   Prefixed(p.B, unit) + QLatin1Char('\n');
    // The difference keeps its sign, but the frequency uses its size: A at 3 ms and B at 1 ms give
    // -2 ms and 500 Hz. Cursors on the same instant show a dash instead of dividing by zero.
    const double d = p.B - p.A;
    if (p.Spectrum) return text + QStringLiteral("Δf=") + Prefixed(d, unit);
    text += QStringLiteral("Δt=") + Prefixed(d, unit) + QStringLiteral("   1/Δt=");
    return text + (d == 0 ? QStringLiteral("—") : Prefixed(1 / std::fabs(d), QStringLiteral("Гц")));
}

// Sig must not be null here; EnabledChannels leaves out channels without a record.
QString ChannelLine(const TCursorPair& p, const TCursorChannel& c)
{
    const auto a = ValueAt(*c.Sig, p.A);
    const auto b = ValueAt(*c.Sig, p.B);
    QString line = QStringLiteral("[%1] A=").arg(c.Channel + 1) + Level(a, p.Spectrum) +
                   QStringLiteral("   B=") + Level(b, p.Spectrum);
    const QString delta = p.Spectrum ? QStringLiteral("   Δ=") : QStringLiteral("   ΔU=");
    if (!a || !b) return line + delta + QStringLiteral("—");
    // Subtracting two dBm levels leaves a ratio, hence plain dB: -10 and -30 give -20 dB.
    return line + delta +
           (p.Spectrum ? Decibels(*b - *a, QStringLiteral("дБ")) : Prefixed(*b - *a, QStringLiteral("В")));
}

} // namespace

QString CursorText(const TCursorPair& pair, const std::vector<TCursorChannel>& channels)
{
    QString text = Places(pair);
    for (const TCursorChannel& c : channels) text += QLatin1Char('\n') + ChannelLine(pair, c);
    return text;
}

// ---- the window's cursors

namespace {

// The original index stays with each record, so with channels 0 and 2 on the readout says [1] and
// [3].
std::vector<TCursorChannel> EnabledChannels(const TfrmOsc& f)
{
    std::vector<TCursorChannel> channels;
    if (!f.CurList) return channels;
    for (int i = 0; i < f.nKan; ++i)
        if (f.KanOn[i] && (*f.CurList)[i]) channels.push_back({i, (*f.CurList)[i]});
    return channels;
}

void PlaceLine(TLine* line, const TSignal& sig, double x)
{
    const auto column = CursorColumn(sig, x);
    if (!column) {
        // Only the line is hidden; its x value stays in the pair, so it reappears once the view
        // covers it again.
        line->hide();
        return;
    }
    // The stroke is the middle column of the line's width, which the pointer can catch.
    const int w = line->width();
    line->setGeometry(*column - w / 2, sig.Rect.Top, w, sig.Rect.Bottom - sig.Rect.Top);
    line->show();
    line->raise();
}

// A press on a cursor line drags it; the plot's own gestures never see it.
class TCursorDrag : public QObject {
public:
    TCursorDrag(TfrmOsc& f) : QObject(&f), f_(f) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Another button clears the hold, and its events are still consumed so that they do
            // not reach the plot.
            held_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton ? watched : nullptr;
            return true;
        case QEvent::MouseMove:
            if (held_ == watched) Drag(watched, *static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            // The release sets the final position, so this must precede clearing held_.
            if (held_ == watched) Drag(watched, *static_cast<QMouseEvent*>(event));
            held_ = nullptr;
            return true;
        default:
            return false;
        }
    }

private:
    // The pointer's column on the plot: the line's own position plus the event's.
    void Drag(QObject* line, const QMouseEvent& e)
    {
        const int which = line == f_.LineCurA ? 0 : 1;
        const TLine* l = which == 0 ? f_.LineCurA : f_.LineCurB;
        // Floor matters left of the line: at -0.5 it gives -1, where a plain cast would give 0.
        f_.MoveCursor(which, l->x() + int(std::floor(e.position().x())));
    }
    TfrmOsc& f_;
    QObject* held_ = nullptr;
};

} // namespace

void TfrmOsc::ConnectCursors()
{
    auto* drag = new TCursorDrag(*this);
    for (TLine* line : {LineCurA, LineCurB}) line->installEventFilter(drag);
    // The signal also fires on setChecked from code, so btCursorsClick can be entered again from
    // within itself or ShowCursors.
    connect(btCursors, &QPushButton::toggled, this, [this](bool on) { btCursorsClick(on); });
}

void TfrmOsc::btCursorsClick(bool on)
{
    Cursors.On = on && CurSig && SelKan >= 0;
    if (Cursors.On) {
        // A quarter and three quarters of the view: both in sight, apart enough to drag.
        const TSignal& s = *CurSig;
        const int w = s.Rect.Right - s.Rect.Left;
        Cursors.Spectrum = IsSpectrum(s);
        // For a view 600 wide starting at 40 the cursors land on columns 190 and 490.
        Cursors.A = CursorX(s, s.Rect.Left + w / 4);
        Cursors.B = CursorX(s, s.Rect.Left + 3 * w / 4);
    }
    // When the request was refused, this unchecks the button and re-enters with false; the
    // comparison then matches and ends the recursion.
    if (btCursors->isChecked() != Cursors.On) btCursors->setChecked(Cursors.On);
    ShowCursors();
}

void TfrmOsc::MoveCursor(int which, int column)
{
    if (!Cursors.On || !CurSig) return;
    const TSignal& s = *CurSig;
    // A drag past the edge stops at the outermost column, so the line stays in sight. The
    // rectangle must be at least one column wide.
    column = std::clamp(column, s.Rect.Left, s.Rect.Right - 1);
    (which == 0 ? Cursors.A : Cursors.B) = CursorX(s, column);
    ShowCursors();
}

void TfrmOsc::ShowCursors()
{
    // A pair placed in the other display mode has no place on this axis.
    if (Cursors.On && (!CurSig || IsSpectrum(*CurSig) != Cursors.Spectrum)) {
        // Cleared before the button, whose toggled signal leads back here; the nested pass then
        // only hides the widgets.
        Cursors.On = false;
        btCursors->setChecked(false);
    }
    if (!Cursors.On) {
        LineCurA->hide();
        LineCurB->hide();
        LbCursors->hide();
        return;
    }
    // CurSig is not null from here on, as a pair without a record was switched off above.
    PlaceLine(LineCurA, *CurSig, Cursors.A);
    PlaceLine(LineCurB, *CurSig, Cursors.B);
    const QString text = CursorText(Cursors, EnabledChannels(*this));
    // The size must be settled before the move below, which aligns the right edge by the label's
    // width.
    if (LbCursors->text() != text) {
        LbCursors->setText(text);
        LbCursors->adjustSize();
    }
    // Top right, clear of the scale's labels on the left.
    LbCursors->move(Panel1->width() - LbCursors->width() - 4, 4);
    LbCursors->show();
    LbCursors->raise();
}
