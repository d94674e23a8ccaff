#include "raster/TextStamp.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace {

// The rim round a label's box in which its letters may still reach.
constexpr int kRim = 4;
// The labels of one plot are a few dozen; a scale changed many times keeps no more.
constexpr qsizetype kMostStamps = 512;
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
const QRect kAnywhere(QPoint(-(1 << 28), -(1 << 28)), QPoint(1 << 28, 1 << 28));

int Flags(bool alignRight)
{
    return (alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
}

uint32_t At(const QImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(y))[x];
}

// The text drawn by a painter set up as p, over `underlay`, in its box at (kRim, kRim).
QImage Rendered(const QPainter& p, const QString& text, bool alignRight, int w, int h,
                int dotsPerMeter, uint32_t underlay)
{
    QImage image(w + 2 * kRim, h + 2 * kRim, kFormat);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(underlay);
    QPainter q(&image);
    q.setRenderHints(q.renderHints(), false);
    q.setRenderHints(p.renderHints(), true);
    q.setFont(p.font());
    q.setPen(p.pen());
    q.drawText(QRect(kRim, kRim, w, h), Flags(alignRight), text);
    return image;
}

QImage* TargetImage(const QPainter& p)
{
    QPaintDevice* device = p.device();
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

} // namespace

const QFont& TTextStamps::KeyFont(const QPainter& p, size_t& hash)
{
    const QFont& font = p.font();
    if (!fontKnown_ || !font.isCopyOf(seenFont_)) {
        seenFont_ = font;
        if (!fontKnown_ || !(keyFont_ == font)) {
            keyFont_ = font;
            keyFontHash_ = qHash(keyFont_);
        }
        fontKnown_ = true;
    }
    hash = keyFontHash_;
    return keyFont_;
}

void TTextStamps::Measure(const QPainter& p)
{
    const QFont& font = p.font();
    if (height_ >= 0 && font.isCopyOf(widthsFont_)) return;
    if (height_ >= 0 && widthsFont_ == font) {
        widthsFont_ = font;  // the same font: compared by its data from now on
        return;
    }
    widths_.clear();
    widthsFont_ = font;
    height_ = QFontMetrics(widthsFont_).height();
}

int TTextStamps::Width(const QPainter& p, const QString& text)
{
    Measure(p);
    if (widths_.size() >= kMostStamps) widths_.clear();
    auto it = widths_.constFind(text);
    if (it == widths_.constEnd())
        it = widths_.insert(text, QFontMetrics(p.font()).horizontalAdvance(text));
    return *it;
}

int TTextStamps::Height(const QPainter& p)
{
    Measure(p);
    return height_;
}

const TTextStamps::Stamp& TTextStamps::Find(const QPainter& p, const QString& text, bool alignRight,
                                            uint32_t underlay)
{
    const QImage* image = TargetImage(p);
    size_t fontHash = 0;
    const QFont& font = KeyFont(p, fontHash);
    const Key key{text,     font,       fontHash,
                  p.pen().color().rgba(), underlay, alignRight, int(p.renderHints()),
                  image ? image->dotsPerMeterX() : 0};
    return Find(p, key);
}

QRect TTextStamps::Ink(const QPainter& p, int x, int y, const QString& text, bool alignRight,
                       uint32_t underlay)
{
    const Stamp& s = Find(p, text, alignRight, underlay);
    // Drawn through a turn or onto another device, the letters may land anywhere.
    if (!Fits(p, TargetImage(p))) return kAnywhere;
    return s.Ink.translated(alignRight ? x - s.Width : x, y);
}

void TTextStamps::Draw(QPainter& p, int x, int y, const QString& text, bool alignRight,
                       uint32_t underlay)
{
    Draw(p, x, y, text, alignRight, underlay, kAnywhere);
}

void TTextStamps::Draw(QPainter& p, int x, int y, const QString& text, bool alignRight,
                       uint32_t underlay, const QRect& within)
{
    QImage* image = TargetImage(p);
    const Stamp& s = Find(p, text, alignRight, underlay);
    const QRect box(alignRight ? x - s.Width : x, y, s.Width, s.Height);
    if (s.Copyable && Fits(p, image) && OnUnderlay(*image, box.left(), y, s, underlay, within)) {
        Copy(*image, box.left(), y, s, within);
        return;
    }
    const bool clip = !(image && within.contains(image->rect()));
    if (clip) {
        p.save();
        p.setClipRect(within, Qt::IntersectClip);
    }
    p.drawText(box, Flags(alignRight), text);
    if (clip) p.restore();
}

const TTextStamps::Stamp& TTextStamps::Find(const QPainter& p, const Key& key)
{
    auto it = stamps_.constFind(key);
    if (it != stamps_.constEnd()) return *it;
    if (stamps_.size() >= kMostStamps) stamps_.clear();
    return *stamps_.insert(key, Make(p, key));
}

// A pixel is the text's when drawing over the underlay or over its opposite changes
// it: a letter's edge that blends into one colour exactly still shows on the other.
TTextStamps::Stamp TTextStamps::Make(const QPainter& p, const Key& key)
{
    Stamp s;
    const QFontMetrics metrics(p.font());
    s.Width = metrics.horizontalAdvance(key.Text);
    s.Height = metrics.height();
    // Until the pixels show better: no letter reaches a line's height beyond its box.
    s.Ink = QRect(0, 0, s.Width, s.Height).adjusted(-s.Height, -s.Height, s.Height, s.Height);
    const uint32_t underlay = key.Underlay;
    if ((underlay >> 24) != 0xFF || s.Width <= 0 || s.Height <= 0 || key.DotsPerMeter <= 0) return s;
    const uint32_t opposite = underlay ^ 0x00FFFFFFu;
    auto render = [&](uint32_t under) {
        return Rendered(p, key.Text, key.Right, s.Width, s.Height, key.DotsPerMeter, under);
    };
    const QImage over = render(underlay);
    const QImage against = render(opposite);
    s.Copyable = true;
    for (int y = 0; y < over.height(); ++y)
        for (int x = 0; x < over.width(); ++x) {
            if (At(over, x, y) == underlay && At(against, x, y) == opposite) continue;
            const bool onRim = x == 0 || y == 0 || x == over.width() - 1 || y == over.height() - 1;
            if (onRim) s.Copyable = false;  // the letters may reach beyond what was drawn
            s.Touched.push_back({int16_t(x - kRim), int16_t(y - kRim), At(over, x, y)});
        }
    if (!s.Copyable) {
        s.Touched.clear();
        return s;
    }
    s.Ink = QRect();
    for (const Pixel& px : s.Touched) s.Ink |= QRect(px.Dx, px.Dy, 1, 1);
    return s;
}

// Copying stands for the painter only where it would draw as it drew the stamp.
bool TTextStamps::Fits(const QPainter& p, const QImage* image)
{
    return image && image->format() == kFormat && !p.hasClipping() &&
           p.transform().isIdentity() && p.opacity() == 1.0 &&
           p.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// Whether every pixel the text touches inside the image still shows the underlay;
// those outside it the painter would not draw either.
bool TTextStamps::OnUnderlay(const QImage& image, int left, int top, const Stamp& s, uint32_t underlay,
                             const QRect& within)
{
    const QRect bounds = within & image.rect();
    for (const Pixel& px : s.Touched) {
        const int x = left + px.Dx, y = top + px.Dy;
        if (!bounds.contains(x, y)) continue;
        if (At(image, x, y) != underlay) return false;
    }
    return true;
}

void TTextStamps::Copy(QImage& image, int left, int top, const Stamp& s, const QRect& within)
{
    const QRect bounds = within & image.rect();
    // One bits() call: it may detach the image, which must not happen per pixel.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const Pixel& px : s.Touched) {
        const int x = left + px.Dx, y = top + px.Dy;
        if (!bounds.contains(x, y)) continue;
        reinterpret_cast<uint32_t*>(bits + y * stride)[x] = px.Colour;
    }
    ++copied_;
}
