// Automatic measurements of a time record: state levels, mid-reference crossings,
// period, frequency, pulse width, duty cycle, 10-90 % transition durations, mean and
// RMS, by the histogram and reference-level methods of pulse metrology. Pure functions
// of the samples and the sampling rate; no widgets.
//
// May include: the standard library, dsp/.
#pragma once

#include <optional>
#include <span>

enum class TScanPath;

// Every value is none when the record cannot give it: too few samples, a flat record,
// no crossings, fewer than two transitions. A record whose state levels do not stand
// apart (a level with noise, noise alone) has no transitions: no frequency, period,
// width, duty cycle, rise or fall. Times in seconds, frequency in hertz,
// levels in the record's unit, duty cycle as a fraction.
struct TMeasurements {
    std::optional<double> Min, Max, PeakToPeak;
    std::optional<double> Low, High, Amplitude;
    std::optional<double> Frequency, Period;
    std::optional<double> PositiveWidth, DutyCycle;
    std::optional<double> RiseTime, FallTime;
    std::optional<double> Mean, Rms;
    double SampleInterval = 0;  // seconds; a shorter rise or fall is below resolution
};

// Samples that are NaN or infinite are skipped.
TMeasurements Measure(std::span<const float> samples, double sampleRate);
// The same on one path of dsp/ColumnScan.h: every path gives Measure's result to the
// bit; the scalar one is the plain sample-by-sample form.
TMeasurements MeasureOn(TScanPath path, std::span<const float> samples, double sampleRate);
