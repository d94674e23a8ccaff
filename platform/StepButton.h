// A push button that reports which mouse button went down on it: the step buttons of
// the main window step down with the left button, up with the right one and re-apply
// with the middle one.
#pragma once

#include <QPushButton>

class TStepButton : public QPushButton {
    Q_OBJECT
public:
    explicit TStepButton(const QString& text, QWidget* parent = nullptr);

signals:
    void MouseDown(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
