// The "ИЗМЕРЕНИЯ:" panel of the "Инфо" tab: the automatic measurements of every enabled
// channel's visible time record, one line per channel.
//
// May include: the standard library, Qt Core, acquisition/, app/MainWindow.h (the
// panel; the lines themselves, MeasureLine.cpp, need nothing of the window).
#pragma once

#include <QString>

class TfrmOsc;
struct TMeasurements;

// "[n] " and the channel's frequency, period, peak-to-peak, RMS and rise time, in the
// order of the panel's legend line; "—" for a value that cannot be measured.
QString MeasurementLine(int channel, const TMeasurements& m);
// What the columns of the lines are: frequency, period, peak-to-peak, RMS, rise time.
QString MeasurementLegend();

// Rewrites the panel: the lines in time mode, the header alone in the spectrum modes;
// the panel is left alone while the "Инфо" tab is not the one shown, and the
// measurements are then worked out only for the statistics of a running pass.
void WriteMeasurements(TfrmOsc& f);
