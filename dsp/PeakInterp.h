// The refinement of a spectral line between bins.
//
// May include: the standard library.
#pragma once

// Magnitude response of the rectangular and the Hann window at x bins from a sinusoid.
double KernelRect(double x);
double KernelHann(double x);
// The true amplitude of the line whose highest bin is p[0], from p[-k] and p[+k];
// `linear` false: values in dB. delta: the line's offset in bins (towards p[+k] when
// positive); err: how far the weaker neighbour is from a clean sinusoid's level.
float PeakInterp(const float* p, int k, bool linear, bool hann, double& delta, float& err);
