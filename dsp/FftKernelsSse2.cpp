// The transform's loops built for one instruction set (see wavelib/CMakeLists.txt).
#include "dsp/FftPlan.h"

#define W5_FFT_NS fft_sse2
#define W5_FFT_NAME "sse2"
// Its double-precision steps take two lanes a step (the scalar build takes one).
#define W5_FFT_SSE2 1
#include "dsp/FftKernels.inc"
