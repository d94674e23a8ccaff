// The transform's loops built for one instruction set (see wavelib/CMakeLists.txt).
#include "wavelib/FftPlan.h"

#define W5_FFT_NS fft_scalar
#define W5_FFT_NAME "scalar"
#include "wavelib/FftKernels.inc"
