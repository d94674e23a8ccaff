// A scene's steps drawn at its end, each only inside the part of the image the scene
// changes. Pixels are written straight into the bitmap where the painter would write
// them unblended; the painter draws the rest, clipped to that part.
#include "raster/SceneRender.h"

#include <QPainter>

#include "raster/PixelFill.h"
#include "raster/RowFill.h"
#include "raster/SceneJournal.h"
#include "raster/TextStamp.h"

namespace {

using Step = TSceneJournal::Step;

// The painter clipped to `within` while it lives, unless that is the whole image.
class TClip {
public:
    TClip(QPainter& p, const QImage& image, const QRect& within)
        : p_(p), on_(!within.contains(image.rect()))
    {
        if (!on_) return;
        p_.save();
        p_.setClipRect(within);
    }
    ~TClip()
    {
        if (on_) p_.restore();
    }
    TClip(const TClip&) = delete;
    TClip& operator=(const TClip&) = delete;

private:
    QPainter& p_;
    bool on_;
};

void FillStep(QPainter& p, const Step& s, const QRect& within)
{
    p.fillRect(s.Place & within, QColor::fromRgba(s.Colour));
}

// The grid is some thirty lines a pass; through the painter each costs as much as a
// trace of a thousand columns written straight into the pixels.
void LineStep(QPainter& p, QImage& image, const Step& s, const QRect& within)
{
    const QPoint a = s.Place.topLeft(), b = s.Place.bottomRight();
    if (DrawOpaqueLine(p, image, a.x(), a.y(), b.x(), b.y(), s.Colour, within)) return;
    TClip clip(p, image, within);
    p.setPen(QPen(QColor::fromRgba(s.Colour), 1));
    p.drawLine(a, b);
}

void TextStep(QPainter& p, TTextStamps& stamps, const Step& s, const QRect& within)
{
    if (p.font() != s.Font) p.setFont(s.Font);
    p.setPen(QPen(QColor::fromRgba(s.Colour), 1));
    const QPoint at = s.Place.topLeft();
    stamps.Draw(p, at.x(), at.y(), s.Words, s.Right, s.Underlay, within);
}

void TraceStep(QPainter& p, QImage& image, const Step& s, const QRect& within)
{
    if (s.Dense) {
        const TColumnFill::Spans& d = s.Spans;
        FillOpaqueColumns(image, d.left, d.top, d.bottom, d.first, d.last, s.Colour, within);
        return;
    }
    if (s.Rects.empty() || FillOpaqueRects(image, s.Rects, s.Colour, within)) return;
    TClip clip(p, image, within);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(s.Colour));
    p.drawRects(s.Rects.data(), int(s.Rects.size()));
    p.setBrush(Qt::NoBrush);
}

} // namespace

void RenderScene(QPainter& p, QImage& image, TTextStamps& stamps, const TSceneJournal& journal,
                 const QRect& within)
{
    for (const Step& s : journal.Steps()) {
        if (!s.Ink.intersects(within)) continue;
        switch (s.What) {
        case TSceneJournal::Kind::Fill: FillStep(p, s, within); break;
        case TSceneJournal::Kind::Line: LineStep(p, image, s, within); break;
        case TSceneJournal::Kind::Text: TextStep(p, stamps, s, within); break;
        case TSceneJournal::Kind::Trace: TraceStep(p, image, s, within); break;
        }
    }
}
