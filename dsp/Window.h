// The Hann window with its coefficient table, kept for the last size used.
//
// May include: the standard library.
#pragma once

#include <cstdint>

// Multiplies data[0 .. n-1] by the Hann window of peak 2; n even and at least 4.
void ApplyHann(float* data, int32_t n);
// Frees the coefficient table.
void ReleaseHannTable();
