// The entry points of a VISA library that the link calls, declared from the VISA
// standard's C interface: handles and counts are 32-bit, a status below 0 is an error.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define W5_VISA_CALL __stdcall
#else
#define W5_VISA_CALL
#endif

using ViSession = uint32_t;
using ViStatus = int32_t;

// Statuses the system itself gives when the library is missing or incomplete.
inline constexpr ViStatus kViErrorSystem = static_cast<ViStatus>(0xBFFF0000u);
inline constexpr ViStatus kViErrorInstrument = -3;  // an instrument's '<' reply

extern "C" {
using ViOpenDefaultRMFn = ViStatus(W5_VISA_CALL*)(ViSession* rm);
using ViOpenFn = ViStatus(W5_VISA_CALL*)(ViSession rm, const char* name, uint32_t mode,
                                         uint32_t timeoutMs, ViSession* vi);
using ViReadFn = ViStatus(W5_VISA_CALL*)(ViSession vi, unsigned char* buf, uint32_t count,
                                         uint32_t* done);
using ViWriteFn = ViStatus(W5_VISA_CALL*)(ViSession vi, const unsigned char* buf,
                                          uint32_t count, uint32_t* done);
using ViCloseFn = ViStatus(W5_VISA_CALL*)(ViSession object);
using ViFindRsrcFn = ViStatus(W5_VISA_CALL*)(ViSession rm, const char* expr, ViSession* list,
                                             uint32_t* count, char* first);
using ViStatusDescFn = ViStatus(W5_VISA_CALL*)(ViSession object, ViStatus status, char* text);
}
