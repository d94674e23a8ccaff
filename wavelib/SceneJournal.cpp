/*
 * Records the drawing steps of a scene and compares them, index by index, with those of the scene
 * before. Each recording method stores the step's ink, whether it overwrites that ink, and what
 * identifies it. Changed then unites the ink of differing steps with what Unsettled returns for
 * equal ones.
 */
#include "wavelib/SceneJournal.h"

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

void TSceneJournal::Fill(const QRect& area, uint32_t colour)
{
    const QRect r = area.normalized();
    steps_.push_back({Kind::Fill, r, IsOpaque(colour), colour, r, {}, NoFont(), false});
}

void TSceneJournal::Line(int x1, int y1, int x2, int y2, uint32_t colour)
{
    const QRect ends(QPoint(x1, y1), QPoint(x2, y2));
    // A pixel round the ends: whether the painter draws a line's last point is its own affair.
    const QRect ink = ends.normalized().adjusted(-1, -1, 1, 1);
    steps_.push_back({Kind::Line, ink, IsOpaque(colour), colour, ends, {}, NoFont(), false});
}

void TSceneJournal::Text(QPoint at, const QRect& ink, const QString& text, const QFont& font,
                         uint32_t pen, bool right)
{
    steps_.push_back({Kind::Text, ink, false, pen, QRect(at, QSize(1, 1)), text, font, right});
}

void TSceneJournal::Trace(const QRect& ink)
{
    steps_.push_back({Kind::Trace, ink, false, 0, ink, {}, NoFont(), false});
}

bool TSceneJournal::Step::SameAs(const Step& o) const
{
    // A trace equals nothing, itself included, because its samples are not recorded here.
    if (What == Kind::Trace || What != o.What) return false;
    return Colour == o.Colour && Place == o.Place && Opaque == o.Opaque && Right == o.Right &&
           Words == o.Words && Font == o.Font;
}

QRect TSceneJournal::Unsettled(size_t i) const
{
    const Step& s = steps_[i];
    if (s.Opaque) return {};
    // One fill must contain the whole ink; two that cover it only together do not count.
    for (const Step& o : steps_)
        if (o.What == Kind::Fill && o.Opaque && o.Ink.contains(s.Ink)) return {};
    return s.Ink;
}

QRect TSceneJournal::Changed(const TSceneJournal* previous, const QRect& whole) const
{
    if (!previous || previous->steps_.size() != steps_.size()) return whole;
    QRect changed;
    for (size_t i = 0; i < steps_.size(); ++i) {
        const Step& now = steps_[i];
        const Step& before = previous->steps_[i];
        // A step that moved dirties its old place and its new one: a vertical line going from x 10
        // to 20 has inks 9..11 and 19..21, united to 9..21.
        if (now.SameAs(before))
            changed |= Unsettled(i);
        else
            changed |= now.Ink | before.Ink;
    }
    return changed & whole;
}
