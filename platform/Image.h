// The plot image: a widget that shows a bitmap which the display engine draws into.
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
    // Resizes the bitmap (contents are not kept; the new area is transparent black, or
    // the background colour once one is given).
    void SetBitmapSize(int w, int h);
    // An opaque colour behind the bitmap, what the widget's parent shows there. The
    // bitmap then starts in it and is copied onto the screen as it is: nothing under
    // the image is painted first, and no pixel is blended.
    void SetBackground(uint32_t argb);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap_;
    std::optional<uint32_t> background_;
};
