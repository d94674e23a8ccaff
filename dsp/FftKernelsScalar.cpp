// The transform's loops built for one instruction set (see wavelib/CMakeLists.txt).
#include "dsp/FftPlan.h"

#define W5_FFT_NS fft_scalar
#define W5_FFT_NAME "scalar"
#include "dsp/FftKernels.inc"
