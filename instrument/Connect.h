// Initialisation of a real instrument on a resource string: through a VISA link, or,
// for a raw socket resource when no VISA library is at hand, through the socket.
//
// May include: instrument/.
#pragma once

#include <QString>
#include <cstdint>

class TDrvRPU;

// 1 with the instrument's identification in IdText; a negative result, with the reason
// in ErrText, when it cannot be reached. An earlier link or socket is released first.
int32_t InstrumentInit(const QString& resource, TDrvRPU& drv, int socketTimeoutMs = 2000);
