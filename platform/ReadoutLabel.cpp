#include "platform/ReadoutLabel.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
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
    const std::vector<QRect> stripes = ChangedStripes(text);
    if (stripes.empty() || !updatesEnabled()) {
        setText(text);
        return;
    }
    // The label would send all of itself to be drawn again: held back while the text is
    // set, the changed stripes go instead. The size is fixed, so nothing moves. Qt keeps
    // this attribute for its own bookkeeping; setUpdatesEnabled(true) would post the whole
    // label again, so the attribute is flipped round the one call, with nothing else
    // between. Should a Qt release change what setText does under it, the readout tests,
    // which compare the screen with a whole redraw, say so.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    for (const QRect& r : stripes) update(r);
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

std::vector<QRect> TReadoutLabel::ChangedStripes(const QString& text)
{
    if (drawnAt_.empty() || !DrawnByLines() || !OnlyPlainBreaks(text) ||
        drawnIn_ != contentsRect().adjusted(margin(), margin(), -margin(), -margin()))
        return {};
    const QStringList texts = text.split('\n');
    if (size_t(texts.size()) != drawnAt_.size() || lines_.size() < drawnAt_.size()) return {};
    std::vector<QRect> stripes;
    for (size_t i = 0; i < drawnAt_.size(); ++i) {
        if (lines_[i].Text == texts[qsizetype(i)]) continue;
        // A new line of another height moves the lines below; one too wide is clipped
        // by the label's own drawing.
        const QTextLine line = LayoutOf(i, texts[qsizetype(i)], linesFont_).lineAt(0);
        if (line.ascent() + line.descent() != drawnAt_[i].second ||
            line.naturalTextWidth() > drawnIn_.width())
            return {};
        stripes.push_back(Stripe(i));
    }
    return stripes;
}

QTextLayout& TReadoutLabel::LayoutOf(size_t i, const QString& text, const QFont& font)
{
    if (lines_.size() <= i) lines_.resize(i + 1);
    Line& line = lines_[i];
    if (line.Layout && line.Text == text) return *line.Layout;
    line.Text = text;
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
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const int m = margin();
    const QRect r = contentsRect().adjusted(m, m, -m, -m);
    const QFont font = p.font();
    if (!(font == linesFont_)) lines_.clear();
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
