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
    if (drawnAt_.empty() || !DrawnByLines() || !OnlyPlainBreaks(text) ||
        drawnIn_ != contentsRect().adjusted(margin(), margin(), -margin(), -margin()))
        return {};
    const QStringList texts = text.split('\n');
    if (size_t(texts.size()) != drawnAt_.size() || lines_.size() < drawnAt_.size()) return {};
    std::vector<QRect> parts;
    for (size_t i = 0; i < drawnAt_.size(); ++i) {
        if (lines_[i].Text == texts[qsizetype(i)]) continue;
        const std::vector<Glyph> before = GlyphsOf(lines_[i]);
        // A new line of another height moves the lines below; one too wide is clipped
        // by the label's own drawing.
        const QTextLine line = LayoutOf(i, texts[qsizetype(i)], linesFont_).lineAt(0);
        if (line.ascent() + line.descent() != drawnAt_[i].second ||
            line.naturalTextWidth() > drawnIn_.width())
            return {};
        AddChangedColumns(i, before, GlyphsOf(lines_[i]), parts);
    }
    return parts;
}

// A glyph is drawn again where the old and the new line do not both draw it, the same
// glyph of the same font at the same place: every other pixel of the line is made of the
// same glyphs in the same order, so it stays. A glyph's ink reaches past its advance,
// never by half a line, as above and below.
void TReadoutLabel::AddChangedColumns(size_t i, const std::vector<Glyph>& before,
                                      const std::vector<Glyph>& after,
                                      std::vector<QRect>& parts) const
{
    const qreal reach = drawnAt_[i].second / 2;
    std::vector<std::pair<qreal, qreal>> spans;
    const auto changed = [&](const Glyph& g) {
        spans.emplace_back(std::min(g.At.x(), g.End) - reach, std::max(g.At.x(), g.End) + reach);
    };
    // Both in drawing order, left to right: walked side by side, the one behind moves on.
    size_t a = 0, b = 0;
    while (a < before.size() || b < after.size()) {
        if (a < before.size() && b < after.size() && before[a].SameDrawing(after[b])) {
            ++a;
            ++b;
        } else if (b == after.size() || (a < before.size() && before[a].At.x() <= after[b].At.x())) {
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

const std::vector<TReadoutLabel::Glyph>& TReadoutLabel::GlyphsOf(Line& line)
{
    if (line.GlyphsKnown || !line.Layout) return line.Glyphs;
    line.GlyphsKnown = true;
    line.Glyphs.clear();
    for (const QGlyphRun& run : line.Layout->glyphRuns()) {
        const QRawFont font = run.rawFont();
        auto known = std::find(glyphFonts_.begin(), glyphFonts_.end(), font);
        if (known == glyphFonts_.end()) known = glyphFonts_.insert(known, font);
        const size_t f = size_t(known - glyphFonts_.begin());
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype k = 0; k < indexes.size() && k < at.size(); ++k)
            line.Glyphs.push_back(Glyph{f, indexes[k], at[k], 0});
    }
    const qreal end = line.Layout->lineCount() ? line.Layout->lineAt(0).naturalTextWidth() : 0;
    for (size_t k = 0; k < line.Glyphs.size(); ++k)
        line.Glyphs[k].End = k + 1 < line.Glyphs.size() ? line.Glyphs[k + 1].At.x() : end;
    return line.Glyphs;
}

QTextLayout& TReadoutLabel::LayoutOf(size_t i, const QString& text, const QFont& font)
{
    if (lines_.size() <= i) lines_.resize(i + 1);
    Line& line = lines_[i];
    if (line.Layout && line.Text == text) return *line.Layout;
    line.Text = text;
    line.GlyphsKnown = false;
    line.Layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    line.Layout->setTextOption(option);
    line.Layout->setCacheEnabled(true);
    line.Layout->beginLayout();
    QTextLine l = line.Layout->createLine();
    if (l.isValid()) l.setLineWidth(0x01000000);
    line.Layout->endLayout();
    return *line.Layout;
}

// As the painter lays out a text in a rectangle: each line starts a leading below the
// last one's descent, rounded up to a whole pixel, and is drawn from the rectangle's
// top left. A text that does not fit is left to the label, which clips it.
void TReadoutLabel::paintEvent(QPaintEvent* event)
{
    drawnAt_.clear();
    if (!DrawnByLines()) {
        lines_.clear();
        glyphFonts_.clear();
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const int m = margin();
    const QRect r = contentsRect().adjusted(m, m, -m, -m);
    const QFont font = p.font();
    if (!(font == linesFont_)) {
        lines_.clear();
        glyphFonts_.clear();
    }
    linesFont_ = font;
    const QStringList texts = text().split('\n');
    const qreal leading = QFontMetricsF(font).leading();
    std::vector<std::pair<QTextLine, qreal>> placed;
    placed.reserve(size_t(texts.size()));
    qreal y = -leading;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QTextLine line = LayoutOf(size_t(i), texts[i], font).lineAt(0);
        y = std::ceil(y + leading);
        placed.emplace_back(line, y);
        y += line.ascent() + line.descent();
        if (line.naturalTextWidth() > r.width()) y = r.height() + 1;
    }
    if (y > r.height()) {
        p.end();
        QLabel::paintEvent(event);
        return;
    }
    p.setPen(QPen(palette().brush(foregroundRole()), p.pen().widthF()));
    drawnIn_ = r;
    for (const auto& [line, top] : placed)
        drawnAt_.emplace_back(top, line.ascent() + line.descent());
    // Only the lines the event asks for: after a new text, those that changed.
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!event->region().intersects(Stripe(i))) continue;
        placed[i].first.draw(&p, QPointF(r.x(), r.y() + placed[i].second));
    }
}
