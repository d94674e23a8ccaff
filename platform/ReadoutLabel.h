// A plain-text label whose text the mouse can select and copy, rewritten many times a
// second. A selectable label keeps its text as a laid-out document, built again for
// every new text and drawn through it: several times the cost of a plain label. This one
// is selectable while the pointer is over it, and while a selection made there lasts.
#pragma once

#include <QLabel>

class TReadoutLabel : public QLabel {
public:
    explicit TReadoutLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
