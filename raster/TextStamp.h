// Scale labels drawn from their finished pixels. Laying out and rasterising a label's
// text costs tens of microseconds, and a plot draws the same two dozen labels on every
// pass; a label whose every touched pixel still shows the plain background is therefore
// drawn once over that background, kept, and copied from then on.
//
// Engine-internal. A copied label is pixel for pixel what QPainter::drawText gives on
// the same background: the pixels are the painter's own, and a label is copied only
// where nothing but that background lies under it.
#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

class QImage;
class QPainter;

class TTextStamps {
public:
    // Draws `text` in a box of exactly its measured size, its top at y and its left
    // edge at x (its right edge, when alignRight), as the painter's drawText does in
    // that box. `underlay` is the opaque colour the label is expected to stand on.
    void Draw(QPainter& p, int x, int y, const QString& text, bool alignRight, uint32_t underlay);
    // The same, changing only the pixels inside `within`. Drawn whole, the label changes
    // only pixels inside Ink.
    void Draw(QPainter& p, int x, int y, const QString& text, bool alignRight, uint32_t underlay,
              const QRect& within);
    QRect Ink(const QPainter& p, int x, int y, const QString& text, bool alignRight,
              uint32_t underlay);
    // The width and height of that box in p's font.
    int Width(const QPainter& p, const QString& text);
    int Height(const QPainter& p);
    // How many labels were copied rather than drawn.
    int64_t Copied() const { return copied_; }

private:
    struct Key {
        QString Text;
        QFont Font;
        size_t FontHash;  // qHash(Font), worked out once per font
        uint32_t Pen;
        uint32_t Underlay;
        bool Right;
        int Hints;
        int DotsPerMeter;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.Text, k.FontHash, k.Pen, k.Underlay, k.Right, k.Hints,
                              k.DotsPerMeter);
        }
    };
    struct Pixel {
        int16_t Dx, Dy;  // from the box's top left corner
        uint32_t Colour;
    };
    struct Stamp {
        int Width = 0, Height = 0;
        bool Copyable = false;       // the text stays inside the area it was drawn in
        QRect Ink;                   // from the box's top left: where the text may draw
        std::vector<Pixel> Touched;  // every pixel the text changes, as it leaves it
    };

    const Stamp& Find(const QPainter& p, const Key& key);
    const Stamp& Find(const QPainter& p, const QString& text, bool alignRight, uint32_t underlay);
    static Stamp Make(const QPainter& p, const Key& key);
    static bool Fits(const QPainter& p, const QImage* image);
    static bool OnUnderlay(const QImage& image, int left, int top, const Stamp& s, uint32_t underlay,
                           const QRect& within);
    void Copy(QImage& image, int left, int top, const Stamp& s, const QRect& within);

    // p's font as the keys hold it, with its hash. A painter's font is a new copy in
    // every scene; hashing and comparing it in full for each of some thirty labels a
    // pass cost more than finding the stamps.
    const QFont& KeyFont(const QPainter& p, size_t& hash);

    QHash<Key, Stamp> stamps_;
    QFont seenFont_;  // shares its data with the last painter's font
    QFont keyFont_;   // equal to it; the keys made since share this one's data
    size_t keyFontHash_ = 0;
    bool fontKnown_ = false;
    void Measure(const QPainter& p);  // the sizes below are p's font's
    QHash<QString, int> widths_;
    QFont widthsFont_;
    int height_ = -1;
    int64_t copied_ = 0;
};
