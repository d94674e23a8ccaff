// A plain-text label whose text the mouse can select and copy, rewritten many times a
// second. A selectable label keeps its text as a laid-out document, built again for
// every new text and drawn through it: several times the cost of a plain label. This one
// is selectable while the pointer is over it, and while a selection made there lasts.
//
// Drawn plain, it draws as a plain label does, pixel for pixel, but keeps each line's
// layout: a pass changes a few numbers, and shaping the lines that stayed the same
// again cost more than the rest of the label's drawing.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class TReadoutLabel : public QLabel {
public:
    explicit TReadoutLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line {
        QString Text;
        std::unique_ptr<QTextLayout> Layout;
    };
    bool DrawnByLines() const;
    QTextLayout& LayoutOf(size_t i, const QString& text, const QFont& font);

    std::vector<Line> lines_;
    QFont linesFont_;
};
