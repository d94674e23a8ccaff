// Millisecond clock on the monotonic high-resolution counter.
#pragma once

// Without `last`: the current time in milliseconds (arbitrary origin).
// With `last`: the milliseconds since the reading held there, which is then replaced
// by the current reading.
double ElapsedMs(double* last = nullptr);
