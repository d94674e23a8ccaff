// What a running pass makes of a channel's samples besides laying them out: the
// computer spectrum in dBm, the transducer correction and the math over passes.
//
// May include: app/ (the window), wavelib/, dsp/, platform/.
#pragma once

#include <cstdint>
#include <vector>

class TfrmOsc;

// Correction in dB at frequency f of a curve of (Hz, dB) pairs, linear between points,
// held at the end values beyond them; 0 for an empty curve.
float AfcValue(const std::vector<float>& curve, float f);

// Channel i's spectrum from its time record into its spectrum record (mode 2).
void ComputeSpectrum(TfrmOsc& form, int i);
// Adds channel i's transducer curve to the record its spectrum mode shows.
void CorrectChannel(TfrmOsc& form, int i);
// The selected math mode against channel i's memories of the previous output.
void ChannelMath(TfrmOsc& form, int i);

// All of the above for one channel of a running pass, in order.
void ProcessChannel(TfrmOsc& form, int i);
