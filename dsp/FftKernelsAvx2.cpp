// The transform's loops built for one instruction set (see wavelib/CMakeLists.txt).
#include "dsp/FftPlan.h"

#define W5_FFT_NS fft_avx2
#define W5_FFT_NAME "avx2"
#include "dsp/FftKernels.inc"
