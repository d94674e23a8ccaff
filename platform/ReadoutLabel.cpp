#include "platform/ReadoutLabel.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Line breaks and tabs the painter's own text layout treats apart from '\n'.
bool OnlyPlainBreaks(const QString& text)
{
    for (const QChar c : text)
        if (c == '\t' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// The pixels a glyph can take, drawn at `at`: its ink as the font gives it, and as far
// again as the painter's rounding to a pixel or a fraction of one and the smoothing of
// the edges can move it.
QRectF PixelsOf(const TGlyphLine::Glyph& g, const QPointF& at)
{
    constexpr qreal kBlur = 2;
    return g.Ink.translated(at).adjusted(-kBlur, -kBlur, kBlur, kBlur);
}

// Whether the glyph drawn at `at` can change pixels in any of the whole-pixel
// rectangles asked for: a glyph without ink, a space, changes none.
bool Touches(const TGlyphLine::Glyph& g, const QPointF& at, const std::vector<QRectF>& asked)
{
    if (g.Ink.isEmpty()) return false;
    const QRectF pixels = PixelsOf(g, at);
    return std::any_of(asked.begin(), asked.end(), [&](const QRectF& r) {
        return pixels.left() < r.right() && r.left() < pixels.right() && pixels.top() < r.bottom() &&
               r.top() < pixels.bottom();
    });
}

} // namespace

TReadoutLabel::TReadoutLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // The I-beam tells that the text can be selected before the pointer makes it so.
    setCursor(Qt::IBeamCursor);
}

void TReadoutLabel::enterEvent(QEnterEvent* event)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    QLabel::enterEvent(event);
}

void TReadoutLabel::leaveEvent(QEvent* event)
{
    if (!hasSelectedText()) setTextInteractionFlags(Qt::NoTextInteraction);
    QLabel::leaveEvent(event);
}

// The label's own drawing is followed where the readouts stand: enabled plain text at
// the top left, no frame, no indent, no wrapping, left to right.
bool TReadoutLabel::DrawnByLines() const
{
    return textInteractionFlags() == Qt::NoTextInteraction && textFormat() == Qt::PlainText &&
           isEnabled() && alignment() == (Qt::AlignLeft | Qt::AlignTop) && !wordWrap() &&
           frameWidth() == 0 && indent() <= 0 && pixmap().isNull() && !movie() &&
           layoutDirection() == Qt::LeftToRight && OnlyPlainBreaks(text());
}

void ShowReadout(QLabel* label, const QString& text)
{
    if (auto* readout = dynamic_cast<TReadoutLabel*>(label))
        readout->Show(text);
    else if (label->text() != text)
        label->setText(text);
}

void TReadoutLabel::Show(const QString& text)
{
    if (text == this->text()) return;
    // A label out of sight draws nothing; shown again, it is drawn whole.
    if (!isVisible()) drawnAt_.clear();
    const std::vector<QRect> parts = ChangedParts(text);
    if (parts.empty() || !updatesEnabled()) {
        setText(text);
        return;
    }
    // The label would send all of itself to be drawn again: held back while the text is
    // set, the changed parts go instead. The size is fixed, so nothing moves. Qt keeps
    // this attribute for its own bookkeeping; setUpdatesEnabled(true) would post the whole
    // label again, so the attribute is flipped round the one call, with nothing else
    // between. Should a Qt release change what setText does under it, the readout tests,
    // which compare the screen with a whole redraw, say so.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    for (const QRect& r : parts) update(r);
}

QPointF TReadoutLabel::DrawnAt(size_t i) const
{
    return QPointF(drawnIn_.x(), drawnIn_.y() + drawnAt_[i].first);
}

std::vector<QRect> TReadoutLabel::ChangedParts(const QString& text)
{
    if (drawnAt_.empty() || !glyphs_ || !DrawnByLines() || !OnlyPlainBreaks(text) ||
        drawnIn_ != contentsRect().adjusted(margin(), margin(), -margin(), -margin()))
        return {};
    const QStringList texts = text.split('\n');
    if (size_t(texts.size()) != drawnAt_.size() || lines_.size() < drawnAt_.size()) return {};
    std::vector<QRect> parts;
    for (size_t i = 0; i < drawnAt_.size(); ++i) {
        if (lines_[i].Text == texts[qsizetype(i)]) continue;
        const std::vector<TGlyphLine::Glyph> before = std::move(lines_[i].Glyphs.Glyphs);
        // A new line of another height moves the lines below; one too wide is clipped
        // by the label's own drawing.
        const TGlyphLine& line = LineOf(i, texts[qsizetype(i)]).Glyphs;
        if (line.Ascent + line.Descent != drawnAt_[i].second || line.Width > drawnIn_.width())
            return {};
        AddChangedParts(DrawnAt(i), before, line.Glyphs, parts);
    }
    return parts;
}

// A glyph is drawn again where the old and the new line do not both draw it, the same
// glyph of the same font at the same place: every other pixel of the line is made of the
// same glyphs in the same order, so it stays.
void TReadoutLabel::AddChangedParts(const QPointF& at, const std::vector<TGlyphLine::Glyph>& before,
                                    const std::vector<TGlyphLine::Glyph>& after,
                                    std::vector<QRect>& parts) const
{
    std::vector<QRectF> changed;
    const auto change = [&](const TGlyphLine::Glyph& g) {
        if (!g.Ink.isEmpty()) changed.push_back(PixelsOf(g, at));
    };
    // Both in drawing order, left to right: walked side by side, the one behind moves on.
    size_t a = 0, b = 0;
    while (a < before.size() || b < after.size()) {
        if (a < before.size() && b < after.size() && before[a].SameDrawing(after[b])) {
            ++a;
            ++b;
        } else if (b == after.size() || (a < before.size() && before[a].At.x() <= after[b].At.x())) {
            change(before[a++]);
        } else {
            change(after[b++]);
        }
    }
    // Glyphs whose pixels overlap go as one part.
    std::sort(changed.begin(), changed.end(),
              [](const QRectF& x, const QRectF& y) { return x.left() < y.left(); });
    for (size_t k = 0; k < changed.size();) {
        QRectF part = changed[k];
        for (++k; k < changed.size() && changed[k].left() <= part.right(); ++k) part |= changed[k];
        const QRect pixels = part.toAlignedRect() & rect();
        if (!pixels.isEmpty()) parts.push_back(pixels);
    }
}

const TReadoutLabel::Line& TReadoutLabel::LineOf(size_t i, const QString& text)
{
    if (lines_.size() <= i) lines_.resize(i + 1);
    Line& line = lines_[i];
    if (line.Known && line.Text == text) return line;
    line.Text = text;
    line.Known = true;
    line.Shaped.reset();
    if (!glyphs_->Build(text, line.Glyphs)) {
        line.Shaped = ShapedLine(text, linesFont_);
        line.Glyphs = glyphs_->FromShaped(*line.Shaped);
    }
    return line;
}

// Whether any of the line's glyphs drawn at `at` can reach the part asked for.
bool TReadoutLabel::Reaches(const TGlyphLine& line, const QPointF& at, const std::vector<QRectF>& asked)
{
    return std::any_of(line.Glyphs.begin(), line.Glyphs.end(),
                       [&](const TGlyphLine::Glyph& g) { return Touches(g, at, asked); });
}

// The glyphs that can reach the part asked for, as runs of one font in the line's order;
// what they draw outside it is clipped.
void TReadoutLabel::DrawGlyphs(QPainter& p, const TGlyphLine& line, const QPointF& at,
                               const std::vector<QRectF>& asked) const
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    size_t font = 0;
    const auto flush = [&] {
        if (indexes.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(glyphs_->Font(font));
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        p.drawGlyphRun(at, run);
        indexes.clear();
        positions.clear();
    };
    for (const TGlyphLine::Glyph& g : line.Glyphs) {
        if (!Touches(g, at, asked)) continue;
        if (g.Font != font) flush();
        if (indexes.isEmpty()) {
            indexes.reserve(qsizetype(line.Glyphs.size()));
            positions.reserve(qsizetype(line.Glyphs.size()));
        }
        font = g.Font;
        indexes.push_back(g.Index);
        positions.push_back(g.At);
    }
    flush();
}

// As the painter lays out a text in a rectangle: each line starts a leading below the
// last one's descent, rounded up to a whole pixel, and is drawn from the rectangle's
// top left. A text that does not fit is left to the label, which clips it.
void TReadoutLabel::paintEvent(QPaintEvent* event)
{
    drawnAt_.clear();
    if (!DrawnByLines()) {
        lines_.clear();
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const int m = margin();
    const QRect r = contentsRect().adjusted(m, m, -m, -m);
    const QFont font = p.font();
    if (!glyphs_ || !(font == linesFont_)) {
        lines_.clear();
        glyphs_ = TLineGlyphs::Of(font);
    }
    linesFont_ = font;
    const QStringList texts = text().split('\n');
    const qreal leading = QFontMetricsF(font).leading();
    std::vector<qreal> tops;
    tops.reserve(size_t(texts.size()));
    qreal y = -leading;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const TGlyphLine& line = LineOf(size_t(i), texts[i]).Glyphs;
        y = std::ceil(y + leading);
        tops.push_back(y);
        y += line.Ascent + line.Descent;
        if (line.Width > r.width()) y = r.height() + 1;
    }
    if (y > r.height()) {
        p.end();
        QLabel::paintEvent(event);
        return;
    }
    p.setPen(QPen(palette().brush(foregroundRole()), p.pen().widthF()));
    drawnIn_ = r;
    for (size_t i = 0; i < tops.size(); ++i)
        drawnAt_.emplace_back(tops[i], lines_[i].Glyphs.Ascent + lines_[i].Glyphs.Descent);
    // Only the glyphs the event asks for: after a new text, those that changed and their
    // neighbours. A shaped line is drawn whole where any of it is asked for.
    std::vector<QRectF> asked;
    for (const QRect& part : event->region()) asked.emplace_back(part);
    for (size_t i = 0; i < tops.size(); ++i) {
        const QPointF at = DrawnAt(i);
        const TGlyphLine& line = lines_[i].Glyphs;
        if (!lines_[i].Shaped)
            DrawGlyphs(p, line, at, asked);
        else if (Reaches(line, at, asked))
            lines_[i].Shaped->lineAt(0).draw(&p, at);
    }
}
