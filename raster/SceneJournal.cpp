/*
 * Recording calls go through Next, which hands out a reset slot at used_, and then set what is
 * particular to their kind. Changed pairs this journal with the previous one index by index: a
 * differing pair adds the ink of both steps, an equal pair adds what Unsettled returns. Steps are
 * matched by position alone, so one inserted or left out makes the whole plot count as changed.
 */
#include "raster/SceneJournal.h"

#include <utility>

namespace {

bool IsOpaque(uint32_t argb) { return (argb >> 24) == 0xFF; }

// The font of steps that draw no text: one shared value, not a font made per step.
const QFont& NoFont()
{
    static const QFont none;
    return none;
}

} // namespace

TSceneJournal::Step& TSceneJournal::Next(Kind what, const QRect& ink, bool opaque, uint32_t colour,
                                         const QRect& place)
{
    // The slot may hold an earlier scene's step, so each field is set again below. Clearing the
    // vectors keeps their capacity. The returned reference lasts only until steps_ grows.
    if (used_ == steps_.size()) steps_.emplace_back(NoFont());
    Step& s = steps_[used_++];
    s.What = what;
    s.Ink = ink;
    s.Opaque = opaque;
    s.Colour = colour;
    s.Place = place;
    s.Words = QString();
    if (!s.Font.isCopyOf(NoFont())) s.Font = NoFont();
    s.Right = false;
    s.Underlay = 0;
    s.Dense = false;
    s.Spans.top.clear();
    s.Spans.bottom.clear();
    s.Rects.clear();
    return s;
}

void TSceneJournal::Fill(const QRect& area, uint32_t colour)
{
    const QRect r = area.normalized();
    Next(Kind::Fill, r, IsOpaque(colour), colour, r);
}

void TSceneJournal::Line(int x1, int y1, int x2, int y2, uint32_t colour)
{
    const QRect ends(QPoint(x1, y1), QPoint(x2, y2));
    // A pixel round the ends: whether the painter draws a line's last point is its own affair.
    const QRect ink = ends.normalized().adjusted(-1, -1, 1, 1);
    // Place keeps the ends in the order given, while the ink is widened: (2,5) to (10,5) gives
    // columns 1 to 11 and rows 4 to 6.
    Next(Kind::Line, ink, IsOpaque(colour), colour, ends);
}

void TSceneJournal::Text(QPoint at, const QRect& ink, const QString& text, const QFont& font,
                         uint32_t pen, bool right, uint32_t underlay)
{
    Step& s = Next(Kind::Text, ink, false, pen, QRect(at, QSize(1, 1)));
    s.Words = text;
    s.Font = font;
    s.Right = right;
    s.Underlay = underlay;
}

void TSceneJournal::Trace(const QRect& ink, uint32_t colour, const TColumnFill::Spans* spans,
                          const std::vector<QRect>& rects)
{
    Step& s = Next(Kind::Trace, ink, false, colour, ink);
    s.Dense = spans != nullptr;
    if (spans)
        s.Spans = *spans;
    else
        s.Rects = rects;
}

// The steps must not be this journal's own, since push_back may move the storage they are read
// from.
void TSceneJournal::Append(std::span<const Step> steps)
{
    for (const Step& s : steps) {
        if (used_ == steps_.size())
            steps_.push_back(s);
        else
            steps_[used_] = s;
        ++used_;
    }
}

bool TSceneJournal::Step::SameAs(const Step& o) const
{
    if (What == Kind::Trace || What != o.What) return false;
    return Colour == o.Colour && Place == o.Place && Opaque == o.Opaque && Right == o.Right &&
           Underlay == o.Underlay && Words == o.Words && Font == o.Font;
}

QRect TSceneJournal::Unsettled(size_t i) const
{
    const Step& s = steps_[i];
    if (s.Opaque) return {};
    // The fill may come before or after the step: before, it resets what the step blends into;
    // after, it overwrites the result.
    for (const Step& o : Steps())
        if (o.What == Kind::Fill && o.Opaque && o.Ink.contains(s.Ink)) return {};
    return s.Ink;
}

QRect TSceneJournal::Changed(const TSceneJournal* previous, const QRect& whole) const
{
    if (!previous || previous->used_ != used_) return whole;
    QRect changed;
    for (size_t i = 0; i < used_; ++i) {
        const Step& now = steps_[i];
        const Step& before = previous->steps_[i];
        if (now.SameAs(before))
            changed |= Unsettled(i);
        else
            changed |= now.Ink | before.Ink;
    }
    return changed & whole;
}
