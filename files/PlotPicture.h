// The plot as a picture worth sending: a head line with the window's caption and the
// time of the picture, the plot, and a legend with what the plot needs to be read: the
// instrument, the timebase, the spectrum settings in a spectrum mode, and each
// enabled channel's colour and scale.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class TfrmOsc;

inline constexpr int kPictureMargin = 24;   // the head line, in plot pixels
inline constexpr int kLegendRow = 20;       // one line of the legend
inline constexpr int kLegendPad = 6;        // above and below the legend's lines
inline constexpr int kSwatch = 12;          // a channel's colour square

struct TLegendChannel {
    uint32_t Color = 0;
    QString Text;   // "Канал 1: 20 мВ/дел"
};

struct TPictureLegend {
    QString Caption;        // the head line's left part
    QString Stamp;          // its right part: date and time
    QStringList Settings;   // one line each: instrument and timebase, spectrum settings
    std::vector<TLegendChannel> Channels;  // one line
};

// What the window shows now; called on the user-interface thread.
TPictureLegend LegendOf(const TfrmOsc& f);

// The picture at `scale` times the plot's widget pixels; `plotRatio` is the plot
// bitmap's device pixels per widget pixel. A bitmap already at that scale is copied as
// it is, any other is scaled by whole pixels; the texts are drawn at that size. Painted
// off the user-interface thread too: QImage and QPainter on an image are reentrant.
QImage PlotPicture(const QImage& plot, const TPictureLegend& legend, uint32_t background,
                   int scale = 1, double plotRatio = 1);
// The scale a file name asks for: "name@2x.png" twice the plot's pixels, otherwise 1.
int PictureScale(const QString& fileName);
// Written whole or not at all; false when any step failed.
bool SavePlotPicture(const QString& fileName, const QImage& picture);
