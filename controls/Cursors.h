// The two cursors A and B: vertical lines that stand at x values (seconds, or hertz in
// a spectrum), so that they stay on their instants through passes, zoom and scroll, and
// the readout of every enabled channel at them. The arithmetic is here as pure
// functions; the window's handlers are in Cursors.cpp.
//
// May include: the standard library, Qt Core, wavelib/Engine.h.
#pragma once

#include <QString>
#include <optional>
#include <vector>

struct TSignal;

struct TCursorPair {
    bool On = false;
    bool Spectrum = false;  // the x values are hertz
    double A = 0;
    double B = 0;
};

// The x value of a plot column, as the marker takes it: time or frequency.
double CursorX(const TSignal& sig, int column);
// The plot column of an x value; none outside the plot rectangle.
std::optional<int> CursorColumn(const TSignal& sig, double x);
// The record's value at x: the sample nearest to it; none outside the record.
std::optional<double> ValueAt(const TSignal& sig, double x);
// True for a record whose x axis is frequency.
bool IsSpectrum(const TSignal& sig);

struct TCursorChannel {
    int Channel;  // index, shown 1-based
    const TSignal* Sig;
};

// The readout: the places of A and B, Δt and 1/Δt (a spectrum: Δf), then per channel
// the values at A and B and their difference ΔU (a spectrum: levels and their Δ in dB).
QString CursorText(const TCursorPair& pair, const std::vector<TCursorChannel>& channels);
