// A plain-text label whose text the mouse can select and copy, rewritten many times a
// second. A selectable label keeps its text as a laid-out document, built again for
// every new text and drawn through it: several times the cost of a plain label. This one
// is selectable while the pointer is over it, and while a selection made there lasts.
//
// Drawn plain, it draws as a plain label does, pixel for pixel, but keeps each line's
// layout: a pass changes a few numbers, and shaping the lines that stayed the same
// again cost more than the rest of the label's drawing. Given its text through
// ShowReadout, it sends only the glyphs that changed to be drawn again, the stretches of
// a line where the new text's glyphs differ from the old ones, so neither it nor what
// lies under it is drawn again where nothing changed: a pass changes a few digits.
#pragma once

#include <QFont>
#include <QLabel>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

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
    // A glyph as the line draws it: which of the label's fonts, which glyph, where.
    struct Glyph {
        size_t Font;
        quint32 Index;
        QPointF At;
        // Where its advance ends: the next glyph's place, or the line's end.
        qreal End;
        bool SameDrawing(const Glyph& o) const { return Font == o.Font && Index == o.Index && At == o.At; }
    };
    struct Line {
        QString Text;
        std::unique_ptr<QTextLayout> Layout;
        // The layout's glyphs in drawing order, worked out when first compared.
        std::vector<Glyph> Glyphs;
        bool GlyphsKnown = false;
    };
    bool DrawnByLines() const;
    QTextLayout& LayoutOf(size_t i, const QString& text, const QFont& font);
    const std::vector<Glyph>& GlyphsOf(Line& line);
    // The parts of the label that `text` changes against what was last drawn by lines;
    // none when the change can move a line, or the label was not drawn so.
    std::vector<QRect> ChangedParts(const QString& text);
    // The stripe line i of the last drawing stood in, and the rows its ink can reach.
    QRect Stripe(size_t i) const;
    // The columns of line i's stripe where the glyphs `before` and `after` differ.
    void AddChangedColumns(size_t i, const std::vector<Glyph>& before,
                           const std::vector<Glyph>& after, std::vector<QRect>& parts) const;

    std::vector<Line> lines_;
    QFont linesFont_;
    // The fonts the lines' glyphs are drawn in (a line may take some from fallbacks).
    std::vector<QRawFont> glyphFonts_;
    // Where the last drawing by lines put each line: its top and height in the label.
    std::vector<std::pair<qreal, qreal>> drawnAt_;
    QRect drawnIn_;
};

// Gives a readout label its text; any other label is set as a label is, and only when
// its text changes.
void ShowReadout(QLabel* label, const QString& text);
