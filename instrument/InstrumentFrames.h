// The frames a connected instrument delivers over this product's protocol (README,
// "Работа с прибором"): a channel's waveform in volts, or the spectrum the instrument
// computed in dBm. Each is a preamble query and a block query.
//
// May include: the standard library, Qt Core, instrument/.
#pragma once

#include <QString>
#include <memory>

#include "instrument/Demo.h"

class TDrvRPU;

// The queries of channel n (1-based): ":WAV<n>:PRE?" and ":WAV<n>:DATA?", or for the
// spectrum ":CALC:MATH<n>:PRE?" and ":CALC:MATH<n>:DATA?".
QString FramePreambleQuery(int n, bool spectrum);
QString FrameDataQuery(int n, bool spectrum);

// 1 with the frame in `buf` (a spectrum with Rate 0 and XStep its bin spacing), or -1
// with the reason in the driver's ErrText and `buf` untouched.
int ReadInstrumentFrame(TDrvRPU& drv, int n, bool spectrum, std::unique_ptr<TDemoBuf>& buf);

// Asks "*OPT?" and notes whether the instrument computes spectra; an instrument that
// does not know the query has no options.
void ReadInstrumentOptions(TDrvRPU& drv);
