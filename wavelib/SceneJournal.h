// What one scene drew on the plot, kept until the next scene, so that only the pixels
// the next one can have changed are sent to the screen. A live pass redraws the whole
// plot, but from one pass to the next only its traces move: the clear, the grid and the
// labels are drawn again exactly as before.
//
// Engine-internal. The reasoning is per pixel. Every drawing step here writes a pixel
// from that pixel's old value alone (a fill, a line of one pixel, text over what lies
// under it). When two scenes run the same steps in the same order, a pixel that no
// differing step touches goes through the same steps in both, so it ends as it was after
// the previous scene - provided some opaque step writes it, or nothing writes it at all;
// a label blended again over its own letters would not end the same. So a scene changed
// at most: the places of the steps that differ from the previous scene's, and the places
// of blending steps that no opaque fill of the scene covers.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

class TSceneJournal {
public:
    // An opaque colour writes the rectangle whole; another one blends into it.
    void Fill(const QRect& area, uint32_t colour);
    // A line of one pixel on a row or a column.
    void Line(int x1, int y1, int x2, int y2, uint32_t colour);
    // A label placed at `at` (its box's top left, or top right when `right`), whose
    // letters lie within `ink`.
    void Text(QPoint at, const QRect& ink, const QString& text, const QFont& font, uint32_t pen,
              bool right);
    // A trace: it differs from every other, its pixels lie within `ink`.
    void Trace(const QRect& ink);

    bool Empty() const { return steps_.empty(); }
    void Clear() { steps_.clear(); }

    // The pixels of `whole` this scene may have changed, when the image held the
    // previous scene's result as this one began. Null `previous`: that result is unknown.
    QRect Changed(const TSceneJournal* previous, const QRect& whole) const;

private:
    enum class Kind { Fill, Line, Text, Trace };
    struct Step {
        Kind What;
        QRect Ink;          // every pixel the step may write
        bool Opaque;        // it writes each of them without regard to what was there
        uint32_t Colour;
        QRect Place;        // the fill, the line's ends or where the label stands
        QString Words;
        QFont Font;
        bool Right;
        bool SameAs(const Step& o) const;
    };
    // The pixels of a blending step when no opaque fill of this scene covers them all.
    QRect Unsettled(size_t i) const;
    std::vector<Step> steps_;
};
