// The statistics panel under the plot: the statistics of the automatic measurements,
// one line per value of every enabled channel.
//
// May include: the standard library, Qt Core, acquisition/, app/MainWindow.h.
#pragma once

#include <QString>
#include <cstdint>

class TfrmOsc;
class TMeasureStats;
struct TMeasurements;

// The panel's text: a header line, then per channel and value "[n] name" and its
// current value, minimum, maximum, mean, standard deviation and count, in columns.
QString StatisticsText(const TMeasureStats& stats, const uint8_t* kanOn, int channels);

// One pass's measurements into the statistics while the acquisition runs, and the
// panel rewritten while it is shown.
void FollowStatistics(TfrmOsc& f, int channel, const TMeasurements& m);
void WriteStatistics(TfrmOsc& f);
