// What one scene draws on the plot: its steps are kept as they are asked for and drawn
// when the scene ends, and then kept until the next scene, so that only the pixels the
// next one can change are drawn and sent to the screen. A live pass asks for the whole
// plot, but from one pass to the next only its traces move: the clear, the grid and the
// labels are asked for exactly as before.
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
#include <span>
#include <vector>

#include "raster/ColumnFill.h"

class TSceneJournal {
public:
    enum class Kind { Fill, Line, Text, Trace };
    struct Step {
        // A font costs a look-up of the application's when made empty: it is given.
        explicit Step(const QFont& font) : Font(font) {}
        Kind What = Kind::Fill;
        QRect Ink;              // every pixel the step may write
        bool Opaque = false;    // it writes each of them without regard to what was there
        uint32_t Colour = 0;    // of the fill, the line, the label's pen or the trace
        QRect Place;        // the fill, the line's ends or where the label stands
        QString Words;
        QFont Font;
        bool Right = false;
        uint32_t Underlay = 0;  // the background a label expects to stand on
        // A trace's pixels: its column spans when Dense, else its rectangles.
        bool Dense = false;
        TColumnFill::Spans Spans;
        std::vector<QRect> Rects;
        bool SameAs(const Step& o) const;
    };

    // An opaque colour writes the rectangle whole; another one blends into it.
    void Fill(const QRect& area, uint32_t colour);
    // A line of one pixel on a row or a column.
    void Line(int x1, int y1, int x2, int y2, uint32_t colour);
    // A label placed at `at` (its box's top left, or top right when `right`), whose
    // letters lie within `ink`.
    void Text(QPoint at, const QRect& ink, const QString& text, const QFont& font, uint32_t pen,
              bool right, uint32_t underlay);
    // A trace: it differs from every other; its pixels, all within `ink`, are the spans
    // (null: the rectangles).
    void Trace(const QRect& ink, uint32_t colour, const TColumnFill::Spans* spans,
               const std::vector<QRect>& rects);

    bool Empty() const { return used_ == 0; }
    // The steps go; their storage stays for the next scene's, which asks for the same
    // steps again: a pass then allocates nothing for them.
    void Clear() { used_ = 0; }
    std::span<const Step> Steps() const { return {steps_.data(), used_}; }
    size_t Size() const { return used_; }
    // Steps an earlier scene asked for, asked for again as they were.
    void Append(std::span<const Step> steps);

    // The pixels of `whole` this scene may change, when the image holds the previous
    // scene's result as this one begins. Null `previous`: that result is unknown.
    QRect Changed(const TSceneJournal* previous, const QRect& whole) const;

private:
    // The pixels of a blending step when no opaque fill of this scene covers them all.
    QRect Unsettled(size_t i) const;
    // The next step, as a new one of that kind would be; a kept one is reused.
    Step& Next(Kind what, const QRect& ink, bool opaque, uint32_t colour, const QRect& place);
    std::vector<Step> steps_;
    size_t used_ = 0;  // steps_ beyond these are storage only
};
