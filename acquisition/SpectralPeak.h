// The reading of a spectral line near a frequency, apart from the window: the marker's
// readout and w5-cli both take it from here.
//
// May include: the standard library, Qt Core, wavelib/, dsp/.
#pragma once

#include <QStringList>
#include <optional>

struct TSignal;

// A line refined between bins by the Hann kernel: its level, frequency and how well a
// clean sinusoid fits its neighbours (signal to misfit).
struct TSpectralPeak {
    float Level = 0;     // dBm
    double Hz = 0;
    double Snr = 0;
    // A reading worth showing: a finite level that a sinusoid fits better than 2.
    bool Clean() const;
};

// The line at the bin nearest `hz` of a spectrum in dBm, or at the stronger of that
// bin's neighbours; none within two bins of either end and for a record without a step.
std::optional<TSpectralPeak> SpectralPeakAt(const TSignal& spectrum, double hz);

// The reading as the marker shows it: "U=… дБм", "=…В", "F=…Гц", "С/Ш=…".
QStringList SpectralPeakFields(const TSpectralPeak& peak);
