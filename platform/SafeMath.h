// The program's math error policy: numeric calls that fail return a substitute value
// and never raise, trap or show anything.
//
// - the square root of a negative argument is that of its magnitude;
// - the natural logarithm of a negative argument is 0;
// - every other failure (domain error, pole, overflow, underflow) gives 1.0, and so
//   does a NaN or infinite argument, whose result nothing downstream could use.
// A call that succeeds returns the library's value unchanged.
#pragma once

namespace safe {

double Sqrt(double x);
double Ln(double x);
double Log10(double x);
double Exp(double x);
double Power(double base, double exponent);

} // namespace safe
