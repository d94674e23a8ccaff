// The plot image: a widget that shows a bitmap which the display engine draws into.
#pragma once

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    QImage& Bitmap() { return bitmap_; }
    const QImage& Bitmap() const { return bitmap_; }
    // Resizes the bitmap (contents are not kept; the new area is transparent black).
    void SetBitmapSize(int w, int h);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap_;
};
