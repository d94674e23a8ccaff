// The math error policy: substitutes for failing calls, library values otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/SafeMath.h"

// A negative argument is treated differently by each function: Sqrt(-9) gives the root of 9,
// Ln(-5) gives 0 and Log10(-1) gives 1. Ln therefore needs a row for the pole as well, where Ln(0)
// gives 1 and not the 0 of a negative argument.
TEST(SafeMath, FailuresGiveTheirSubstitutesAndGoodCallsTheLibraryValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        const char* what;
        double got, want;
    } cases[] = {
        {"sqrt 9", safe::Sqrt(9), 3},
        {"sqrt -9 (magnitude)", safe::Sqrt(-9), 3},
        {"sqrt nan", safe::Sqrt(nan), 1},
        {"ln e", safe::Ln(std::exp(1.0)), 1},
        {"ln -5", safe::Ln(-5), 0},
        {"ln 0 (pole)", safe::Ln(0), 1},
        {"ln inf", safe::Ln(inf), 1},
        {"log10 1000", safe::Log10(1000), 3},
        {"log10 0 (pole)", safe::Log10(0), 1},
        {"log10 -1 (domain)", safe::Log10(-1), 1},
        {"log10 nan", safe::Log10(nan), 1},
        {"exp 0", safe::Exp(0), 1},
        {"exp 1000 (overflow)", safe::Exp(1000), 1},
        {"exp -1000 (underflow)", safe::Exp(-1000), 1},
        {"pow 10^-2", safe::Power(10, -2), 0.01},
        {"pow 0^2", safe::Power(0, 2), 0},
        {"pow -8^0.5 (domain)", safe::Power(-8, 0.5), 1},
        {"pow 0^-1 (pole)", safe::Power(0, -1), 1},
        {"pow 10^400 (overflow)", safe::Power(10, 400), 1},
        {"pow 10^-400 (underflow)", safe::Power(10, -400), 1},
        {"pow nan", safe::Power(nan, 2), 1},
    };
    // Allows four units in the last place, so 10^-2 need not equal the literal 0.01 bit for bit.
    // The label tells which row failed, as all share this line.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.got, c.want) << c.what;
}
