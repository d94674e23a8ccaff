/*
 * Measures on the steady clock, so changes to the system time never distort an interval.
 */
#include "platform/Clock.h"

#include <chrono>

double ElapsedMs(double* last)
{
    using namespace std::chrono;
    const double now = duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    if (!last) return now;
    const double elapsed = now - *last;
    *last = now;
    return elapsed;
}
