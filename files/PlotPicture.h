// The plot as a picture for reports: the plot's bitmap at its own pixel size, with the
// caption above the plot drawn into a margin on top.
#pragma once

#include <QImage>
#include <QString>

inline constexpr int kPictureMargin = 24;

// Painted off the user-interface thread: QImage and QPainter on an image are reentrant.
QImage PlotPicture(const QImage& plot, const QString& caption, uint32_t background);
bool SavePlotPicture(const QString& fileName, const QImage& picture);
