/*
 * Turns a line of text into positioned glyphs, where possible from glyphs remembered per
 * character. Build asks CharOf about each UTF-16 unit and PairServes about each pair of
 * neighbours; both shape a text on first use and keep the verdict. A line that Build refuses can
 * be shaped with ShapedLine and handed to FromShaped, whose glyphs refer to the same font list.
 */
#include "platform/GlyphLine.h"

#include <QGlyphRun>
#include <QTextOption>
#include <algorithm>
#include <functional>
#include <map>

namespace {

// Characters that stand for themselves left to right: no mark that joins the one before,
// nothing a right-to-left text would reorder, no control, no break.
bool MayServe(char16_t c)
{
    const QChar ch(c);
    // A character outside the 16-bit range arrives as two surrogates, so a line that holds one is
    // refused by Build.
    if (ch.isSurrogate() || !ch.isPrint() || ch.isMark()) return false;
    switch (ch.category()) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: break;
    }
    switch (ch.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON: return true;
    default: return false;
    }
}

// A shaped line's glyphs; false when a glyph stands off the baseline.
bool GlyphsOf(const QTextLayout& layout, const std::function<size_t(const QRawFont&)>& fontIndex,
             TGlyphLine& out)
{
    out = TGlyphLine{};
    if (layout.lineCount() == 0) return true;
    const QTextLine line = layout.lineAt(0);
    out.Ascent = line.ascent();
    out.Descent = line.descent();
    out.Width = line.naturalTextWidth();
    bool onBaseline = true;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const size_t f = fontIndex(font);
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype k = 0; k < indexes.size() && k < at.size(); ++k) {
            const QRectF ink = font.boundingRect(indexes[k]);
            // A glyph without ink, such as a space, gets an empty rectangle at its own origin.
            out.Glyphs.push_back(TGlyphLine::Glyph{
                f, indexes[k], at[k], ink.isEmpty() ? QRectF(at[k], QSizeF()) : ink.translated(at[k])});
            // The loop goes on past a glyph off the baseline, because FromShaped ignores the
            // result and needs the full list.
            onBaseline = onBaseline && at[k].y() == out.Ascent + line.y();
        }
    }
    return onBaseline;
}

} // namespace

std::unique_ptr<QTextLayout> ShapedLine(const QString& text, const QFont& font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    // Keeps the shaping data after endLayout(), which the layout would otherwise mostly drop, for
    // the glyph runs read later.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine l = layout->createLine();
    // So wide that the text does not wrap, since GlyphsOf reads only the first line.
    if (l.isValid()) l.setLineWidth(0x01000000);
    layout->endLayout();
    return layout;
}

TLineGlyphs::TLineGlyphs(const QFont& font) : font_(font), placeOf_(0x10000, kUnknown)
{
    // An empty text still has a height; Build starts from it and returns it for an empty string.
    TGlyphLine empty;
    Flatten(*ShapedLine(QString(), font_), empty);
    empty_.Ascent = empty.Ascent;
    empty_.Descent = empty.Descent;
}

// Held by the labels that draw in the font, so that the fonts go with them, while the
// application that made them lasts.
std::shared_ptr<TLineGlyphs> TLineGlyphs::Of(const QFont& font)
{
    // The map holds weak pointers, so it keeps no set alive; an expired entry is filled again at
    // the next request for that font.
    static std::map<QString, std::weak_ptr<TLineGlyphs>> sets;
    std::weak_ptr<TLineGlyphs>& known = sets[font.key()];
    std::shared_ptr<TLineGlyphs> set = known.lock();
    if (!set) {
        set = std::make_shared<TLineGlyphs>(font);
        known = set;
    }
    return set;
}

bool TLineGlyphs::Flatten(const QTextLayout& layout, TGlyphLine& out)
{
    return GlyphsOf(layout, [this](const QRawFont& f) { return FontIndex(f); }, out);
}

size_t TLineGlyphs::FontIndex(const QRawFont& font)
{
    // Fonts are only appended, so an index stored in a glyph stays valid as long as the set.
    const auto known = std::find(fonts_.begin(), fonts_.end(), font);
    if (known != fonts_.end()) return size_t(known - fonts_.begin());
    fonts_.push_back(font);
    return fonts_.size() - 1;
}

TGlyphLine TLineGlyphs::FromShaped(const QTextLayout& layout)
{
    TGlyphLine line;
    Flatten(layout, line);
    return line;
}

// Alone, one glyph at the line's start on its baseline.
int TLineGlyphs::CharOf(char16_t c)
{
    int16_t& place = placeOf_[c];
    if (place != kUnknown) return place;
    // Noted before the checks, so that each early return leaves the refusal recorded and the
    // character is not shaped again.
    place = kNotServed;
    TGlyphLine alone;
    // The size limit keeps each place within int16_t.
    if (!MayServe(c) || served_.size() >= size_t(INT16_MAX) ||
        !Flatten(*ShapedLine(QString(QChar(c)), font_), alone) ||
        alone.Glyphs.size() != 1 || alone.Glyphs[0].At.x() != 0)
        return place;
    Char ch;
    ch.Code = c;
    ch.Glyph = alone.Glyphs[0];
    ch.Glyph.At.setY(0);
    // Ink is kept relative to the baseline: with an ascent of 12, a top edge at 3 becomes -9, and
    // Build adds the final line's ascent back.
    ch.Glyph.Ink.translate(0, -alone.Ascent);
    ch.Advance = alone.Width;
    ch.Ascent = alone.Ascent;
    ch.Descent = alone.Descent;
    served_.push_back(ch);
    place = int16_t(served_.size() - 1);
    return place;
}

// Side by side, each its own glyph at its own advance, the line as high as the higher.
bool TLineGlyphs::PairServes(int a, int b)
{
    // Both arguments must be places in served_, not the negative marks. Rows grow only as far as
    // the pairs asked for.
    if (pairs_.size() <= size_t(a)) pairs_.resize(size_t(a) + 1);
    std::vector<uint8_t>& row = pairs_[size_t(a)];
    if (row.size() <= size_t(b)) row.resize(size_t(b) + 1, 0);
    if (row[size_t(b)] != 0) return row[size_t(b)] == 1;
    const Char& A = served_[size_t(a)];
    const Char& B = served_[size_t(b)];
    TGlyphLine both;
    const QChar text[2] = {QChar(char16_t(A.Code)), QChar(char16_t(B.Code))};
    const bool onBaseline = Flatten(*ShapedLine(QString(text, 2), font_), both);
    // The comparisons are exact. With advances 7 and 6 the second glyph must stand at 7 and the
    // width be 13; kerning that puts it at 6.5 refuses the pair.
    const auto is = [&](const TGlyphLine::Glyph& g, const Char& c, qreal x) {
        return g.Font == c.Glyph.Font && g.Index == c.Glyph.Index && g.At == QPointF(x, both.Ascent);
    };
    const bool serves = onBaseline && both.Glyphs.size() == 2 && is(both.Glyphs[0], A, 0) &&
                        is(both.Glyphs[1], B, A.Advance) && both.Width == A.Advance + B.Advance &&
                        both.Ascent == std::max(A.Ascent, B.Ascent) &&
                        both.Descent == std::max(A.Descent, B.Descent);
    pairs_[size_t(a)][size_t(b)] = serves ? 1 : 2;
    return serves;
}

// On false, `line` holds only the characters before the refusal and must not be drawn.
bool TLineGlyphs::Build(const QString& text, TGlyphLine& line)
{
    line = empty_;
    line.Glyphs.reserve(size_t(text.size()));
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    int before = -1;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const int place = CharOf(s[k]);
        if (place < 0 || (k > 0 && !PairServes(before, place))) return false;
        before = place;
        const Char& c = served_[size_t(place)];
        TGlyphLine::Glyph g = c.Glyph;
        // The running width is the next origin: advances 7, 6 and 7 put glyphs at 0, 7 and 13,
        // with a final width of 20.
        g.At.setX(line.Width);
        g.Ink.translate(line.Width, 0);
        line.Glyphs.push_back(g);
        line.Width += c.Advance;
        // The first character replaces the empty line's height instead of being compared with it,
        // as PairServes checks heights against the characters alone.
        if (k == 0) {
            line.Ascent = c.Ascent;
            line.Descent = c.Descent;
        } else {
            line.Ascent = std::max(line.Ascent, c.Ascent);
            line.Descent = std::max(line.Descent, c.Descent);
        }
    }
    // On the baseline of the highest.
    for (TGlyphLine::Glyph& g : line.Glyphs) {
        // This waits for the last character, which may raise the ascent: with ascents 12 and 14,
        // both glyphs go to 14.
        g.At.setY(line.Ascent);
        g.Ink.translate(0, line.Ascent);
    }
    return true;
}
