#include "platform/ReadoutLabel.h"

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
