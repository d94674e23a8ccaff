// The face of the plot's scale labels: a condensed face, so that every value label of
// every range fits the plot's narrow left margin, loaded from the file that the
// project's setup installs and never relying on what else the machine holds.
//
// May include: Qt Gui only.
#pragma once

#include <QFont>
#include <QString>

// The condensed face's file, as its Debian package installs it.
inline constexpr const char* kLabelFontFile =
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf";
// Pixel height of the labels: the ruler's labels must fit the 14 rows below the plot.
inline constexpr int kLabelPixelSize = 10;

// The label face from `file` at kLabelPixelSize; a file that cannot be loaded gives the
// application's default face at the same size, so that the labels are still drawn.
QFont LoadLabelFont(const QString& file);
// The label face of the engine, loaded once from kLabelFontFile.
const QFont& LabelFont();
// The same face at `ratio` times its pixel height, for an image of that many device
// pixels per widget pixel.
QFont LabelFont(double ratio);
