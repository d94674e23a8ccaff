// A line of plain text as its glyphs: which glyph of which font stands where. Shaping a
// line again for every new reading cost more than drawing it; most new readings change
// a few digits. Where each of the line's characters is drawn alone as shaping draws it
// among the others - one glyph each, side by side at their own advances, no kerning, no
// ligature, no glyph taken for another - the line is put together from the characters'
// glyphs, worked out once per font. Each character and each pair of neighbours is shaped
// once and compared before it serves; any other line is shaped. What the check cannot
// see is a rule that looks past a neighbour (over three letters or more): a font with
// such rules among the characters it serves would draw here as it does without them.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

struct TGlyphLine {
    struct Glyph {
        size_t Font;  // in the fonts of the TLineGlyphs that made the line
        quint32 Index;
        QPointF At;  // its origin on the baseline, from the line's top left
        // The pixels its ink covers as the font gives them, from the line's top left:
        // ink may reach past the advance, as an italic f's does.
        QRectF Ink;
        bool SameDrawing(const Glyph& o) const { return Font == o.Font && Index == o.Index && At == o.At; }
    };
    std::vector<Glyph> Glyphs;  // left to right, in drawing order
    qreal Ascent = 0;
    qreal Descent = 0;
    qreal Width = 0;
};

// The line as the painter's text layout lays it out in a rectangle of the given font:
// left to right, unwrapped, trailing spaces counted.
std::unique_ptr<QTextLayout> ShapedLine(const QString& text, const QFont& font);

class TLineGlyphs {
public:
    explicit TLineGlyphs(const QFont& font);
    // The one set of a font, shared by every label that draws in it.
    static std::shared_ptr<TLineGlyphs> Of(const QFont& font);

    // The line put together from its characters' glyphs; false when it must be shaped.
    bool Build(const QString& text, TGlyphLine& line);
    // The glyphs of a shaped line, in the same terms.
    TGlyphLine FromShaped(const QTextLayout& layout);
    const QRawFont& Font(size_t i) const { return fonts_[i]; }

private:
    struct Char {
        char16_t Code = 0;
        TGlyphLine::Glyph Glyph{};  // at the start of the line, its origin and ink from the baseline
        qreal Advance = 0, Ascent = 0, Descent = 0;
    };
    // The character's place in served_, or -1 when it does not serve.
    int CharOf(char16_t c);
    bool PairServes(int a, int b);
    size_t FontIndex(const QRawFont& font);
    // The shaped line's glyphs, their fonts among this set's; false when one stands off
    // the baseline.
    bool Flatten(const QTextLayout& layout, TGlyphLine& out);

    QFont font_;
    TGlyphLine empty_;
    std::vector<QRawFont> fonts_;
    std::vector<Char> served_;
    // Per UTF-16 unit: kUnknown, kNotServed or its place in served_ (a line is a
    // character lookup and a pair lookup per character).
    static constexpr int16_t kUnknown = -2, kNotServed = -1;
    std::vector<int16_t> placeOf_;
    // Per pair of places: 0 not yet shaped, 1 serves, 2 does not.
    std::vector<std::vector<uint8_t>> pairs_;
};
