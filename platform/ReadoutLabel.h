// A plain-text label whose text the mouse can select and copy, rewritten many times a
// second. A selectable label keeps its text as a laid-out document, built again for
// every new text and drawn through it: several times the cost of a plain label. This one
// is selectable while the pointer is over it, and while a selection made there lasts.
//
// Drawn plain, it draws as a plain label does, pixel for pixel, but keeps each line's
// glyphs: a pass changes a few numbers, and shaping the lines that stayed the same again
// cost more than the rest of the label's drawing; a changed line is put together from
// its characters' glyphs where shaping would give the same (platform/GlyphLine), and
// shaped otherwise. Given its text through ShowReadout, it sends only the columns of the
// glyphs that changed to be drawn again, and draws only the glyphs that reach them, so
// neither it nor what lies under it is drawn again where nothing changed.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "platform/GlyphLine.h"

class TReadoutLabel : public QLabel {
public:
    explicit TReadoutLabel(const QString& text, QWidget* parent = nullptr);
    // The new text; nothing is done when it is the one shown.
    void Show(const QString& text);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line {
        QString Text;
        bool Known = false;
        TGlyphLine Glyphs;
        // Where the glyphs could not be put together from its characters': the shaped
        // line, drawn through it.
        std::unique_ptr<QTextLayout> Shaped;
    };
    bool DrawnByLines() const;
    const Line& LineOf(size_t i, const QString& text);
    // The parts of the label that `text` changes against what was last drawn by lines;
    // none when the change can move a line, or the label was not drawn so.
    std::vector<QRect> ChangedParts(const QString& text);
    // Where the last drawing by lines put line i's top left.
    QPointF DrawnAt(size_t i) const;
    // The parts where the glyphs `before` and `after` of a line drawn at `at` differ.
    void AddChangedParts(const QPointF& at, const std::vector<TGlyphLine::Glyph>& before,
                         const std::vector<TGlyphLine::Glyph>& after, std::vector<QRect>& parts) const;
    static bool Reaches(const TGlyphLine& line, const QPointF& at, const std::vector<QRectF>& asked);
    void DrawGlyphs(QPainter& p, const TGlyphLine& line, const QPointF& at,
                    const std::vector<QRectF>& asked) const;

    std::vector<Line> lines_;
    QFont linesFont_;
    std::shared_ptr<TLineGlyphs> glyphs_;
    // Where the last drawing by lines put each line: its top and height in the label.
    std::vector<std::pair<qreal, qreal>> drawnAt_;
    QRect drawnIn_;
};

// Gives a readout label its text; any other label is set as a label is, and only when
// its text changes.
void ShowReadout(QLabel* label, const QString& text);
