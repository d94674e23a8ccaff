#include "platform/StepButton.h"

#include <QMouseEvent>

namespace {
bool IsStepButton(Qt::MouseButton b)
{
    return b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton;
}
} // namespace

TStepButton::TStepButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

// QPushButton reacts to the left button only; the right and middle buttons are pressed
// here by hand so that they look the same.
void TStepButton::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton b = event->button();
    if (!IsStepButton(b) || !isEnabled()) {
        QPushButton::mousePressEvent(event);
        return;
    }
    if (b == Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
    } else {
        setDown(true);
        event->accept();
    }
    emit MouseDown(b);
}

void TStepButton::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton b = event->button();
    if (b == Qt::RightButton || b == Qt::MiddleButton) {
        setDown(false);
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}
