// The plot image: a widget that shows a bitmap which the display engine draws into.
//
// The bitmap holds the widget's device pixels: on a screen of two device pixels per
// widget pixel it is twice as wide and twice as high as the widget, so that what is
// drawn into it reaches the screen at the screen's own detail. Everything else about
// the plot (mouse positions, the lines laid over it) stays in widget pixels; this is
// the one place that turns the bitmap's pixels into the widget's.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    QImage& Bitmap() { return bitmap_; }
    const QImage& Bitmap() const { return bitmap_; }
    // Resizes the bitmap to w x h widget pixels at the screen's device pixel ratio, or
    // at `ratio` device pixels per widget pixel (contents are not kept; the new area is
    // transparent black, or the background colour once one is given). A bitmap at the
    // screen's ratio follows it: when the widget comes to show on pixels of another
    // ratio (the window moved to another screen, the screen's scale changed),
    // PixelRatioChanged is sent once, and whoever sized the bitmap sizes it again.
    void SetBitmapSize(int w, int h);
    void SetBitmapSize(int w, int h, double ratio);
    // Device pixels of the bitmap per widget pixel.
    double PixelRatio() const { return ratio_; }
    // An opaque colour behind the bitmap, what the widget's parent shows there. The
    // bitmap then starts in it and is copied onto the screen as it is: nothing under
    // the image is painted first, and no pixel is blended.
    void SetBackground(uint32_t argb);
    // The widget pixels that show the bitmap's pixels `area`, sent to the screen.
    void UpdateBitmapArea(const QRect& area);
    QRect WidgetArea(const QRect& bitmapArea) const;

signals:
    void PixelRatioChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetBitmap(int w, int h, double ratio);
    // Sends PixelRatioChanged when the screen's ratio is no longer the bitmap's.
    void CheckRatio();
    QImage bitmap_;
    double ratio_ = 1;
    bool followsScreen_ = false;
    bool ratioNotified_ = false;  // sent, and the bitmap not yet sized again
    std::optional<uint32_t> background_;
};
