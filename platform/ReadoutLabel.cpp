#include "platform/ReadoutLabel.h"

#include <QFontMetricsF>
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
    for (const auto& [line, top] : placed) line.draw(&p, QPointF(r.x(), r.y() + top));
}
