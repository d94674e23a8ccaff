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

// The columns a glyph's pixels can take: its ink as the font gives it, and as far again
// as the painter's rounding to a pixel or a fraction of one and the smoothing of the
// edges can move it.
std::pair<qreal, qreal> InkColumns(const TGlyphLine::Glyph& g)
{
    constexpr qreal kBlur = 2;
    return {g.InkLeft - kBlur, g.InkRight + kBlur};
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

QRect TReadoutLabel::Stripe(size_t i) const
{
    // Half a line above and below: the letters' ink may reach past their ascent and
    // descent, never that far.
    const auto [top, height] = drawnAt_[i];
    const int y0 = int(std::floor(drawnIn_.y() + top - height / 2));
    const int y1 = int(std::ceil(drawnIn_.y() + top + height * 1.5));
    return QRect(0, y0, width(), y1 - y0);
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
        AddChangedColumns(i, before, line.Glyphs, parts);
    }
    return parts;
}

// A glyph is drawn again where the old and the new line do not both draw it, the same
// glyph of the same font at the same place: every other pixel of the line is made of the
// same glyphs in the same order, so it stays.
void TReadoutLabel::AddChangedColumns(size_t i, const std::vector<TGlyphLine::Glyph>& before,
                                      const std::vector<TGlyphLine::Glyph>& after,
                                      std::vector<QRect>& parts) const
{
    std::vector<std::pair<qreal, qreal>> spans;
    const auto changed = [&](const TGlyphLine::Glyph& g) { spans.push_back(InkColumns(g)); };
    // Both in drawing order, left to right: walked side by side, the one behind moves on.
    size_t a = 0, b = 0;
    while (a < before.size() || b < after.size()) {
        if (a < before.size() && b < after.size() && before[a].SameDrawing(after[b])) {
            ++a;
            ++b;
        } else if (b == after.size() || (a < before.size() && before[a].X <= after[b].X)) {
            changed(before[a++]);
        } else {
            changed(after[b++]);
        }
    }
    std::sort(spans.begin(), spans.end());
    const QRect stripe = Stripe(i);
    const qreal x0 = drawnIn_.x();
    for (size_t k = 0; k < spans.size();) {
        auto [left, right] = spans[k];
        for (++k; k < spans.size() && spans[k].first <= right; ++k) right = std::max(right, spans[k].second);
        const int l = std::max(0, int(std::floor(x0 + left)));
        const int r = std::min(width(), int(std::ceil(x0 + right)));
        if (l < r) parts.emplace_back(l, stripe.y(), r - l, stripe.height());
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

// The glyphs whose ink can reach the columns asked for, as runs of one font in the
// line's order; what lies outside them is clipped anyway.
void TReadoutLabel::DrawGlyphs(QPainter& p, size_t i, const QPointF& at, const QRegion& asked) const
{
    const QRect stripe = Stripe(i);
    std::vector<std::pair<qreal, qreal>> columns;
    for (const QRect& r : asked)
        if (r.intersects(stripe)) columns.emplace_back(r.left() - at.x(), r.right() + 1 - at.x());
    const TGlyphLine& line = lines_[i].Glyphs;
    const auto wanted = [&](const TGlyphLine::Glyph& g) {
        const auto [left, right] = InkColumns(g);
        return std::any_of(columns.begin(), columns.end(),
                           [&](const auto& c) { return left < c.second && right > c.first; });
    };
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
        if (!wanted(g)) continue;
        if (g.Font != font) flush();
        font = g.Font;
        indexes.push_back(g.Index);
        positions.push_back(QPointF(g.X, line.Ascent));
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
    // Only the lines the event asks for: after a new text, those that changed.
    for (size_t i = 0; i < tops.size(); ++i) {
        if (!event->region().intersects(Stripe(i))) continue;
        const QPointF at(r.x(), r.y() + tops[i]);
        if (lines_[i].Shaped)
            lines_[i].Shaped->lineAt(0).draw(&p, at);
        else
            DrawGlyphs(p, i, at, event->region());
    }
}
