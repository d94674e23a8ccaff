// Number texts with significant digits and metric prefixes, and the column / frequency
// conversions of a spectrum.
#include <gtest/gtest.h>

#include "platform/Formats.h"
#include "wavelib/Engine.h"

namespace {

// The expected text is UTF-8 because the prefixes are Cyrillic letters, so the tests compare it
// through QString::fromUtf8.
struct NumberCase {
    double x;
    int digits;
    bool trim;
    const char* text;
};

// Holds the process-wide separator at a comma for one scope. The destructor puts the old one back
// on any exit, so later tests do not inherit the comma.
class DecimalComma {
public:
    DecimalComma() : old_(formats::DecimalSeparator()) { formats::SetDecimalSeparator(','); }
    ~DecimalComma() { formats::SetDecimalSeparator(old_); }

private:
    QChar old_;
};

} // namespace

TEST(FormatSig, SignificantDigitsAndTrim)
{
    // Restored by hand on the last line, which is still reached after a mismatch because EXPECT_EQ
    // does not leave the test.
    const QChar old = formats::DecimalSeparator();
    formats::SetDecimalSeparator('.');
    // Digits before the point are not rounded away: 123.4 at two digits gives 123. Without trim,
    // zeros pad to the digit count, so 12.5 at four digits gives 12.50.
    const NumberCase cases[] = {
        {0.5, 2, true, "0.5"},   {0.05, 2, true, "0.05"},  {1.0, 2, true, "1"},
        {123.4, 2, true, "123"}, {-2.5, 2, true, "-2.5"},  {0, 2, true, "0 "},
        {2, 2, false, "2.0"},    {12.5, 4, false, "12.50"}, {0.0123, 2, false, "0.012"},
        {120, 2, true, "120"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(FormatSig(c.x, c.digits, c.trim), QString::fromUtf8(c.text)) << c.x;
    formats::SetDecimalSeparator(old);
}

TEST(FormatWithPrefix, ScaledByPowersOfThousand)
{
    const QChar old = formats::DecimalSeparator();
    formats::SetDecimalSeparator('.');
    // The prefixes end at п and Г, so 5e-14 stays 0.05 п and 7e12 becomes 7000 Г. A value that
    // needs no prefix keeps its trailing space.
    const NumberCase cases[] = {
        {0.0000033, 2, true, "3.3 мк"}, {-12500, 3, true, "-12.5 к"}, {5e-14, 2, true, "0.05 п"},
        {0, 2, true, "0 "},             {3.3, 2, true, "3.3 "},       {1500, 2, true, "1.5 к"},
        {2.5e6, 2, true, "2.5 М"},      {7e12, 2, true, "7000 Г"},    {0.0125, 4, true, "12.5 м"},
        {4.2e-8, 2, true, "42 н"},      {2000, 2, false, "2.0 к"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(FormatWithPrefix(c.x, c.digits, c.trim), QString::fromUtf8(c.text)) << c.x;
    formats::SetDecimalSeparator(old);
}

TEST(FormatWithPrefix, UsesLocaleSeparator)
{
    DecimalComma comma;
    EXPECT_EQ(FormatSig(-2.5, 2, true), QStringLiteral("-2,5"));
    EXPECT_EQ(FormatWithPrefix(0.0000033, 2, true), QStringLiteral("3,3 мк"));
    EXPECT_EQ(FormatWithPrefix(1000, 2, true), QStringLiteral("1 к"));
}

TEST(SpectrumColumns, PixelAndFrequencyRoundTrip)
{
    TSignal s;
    s.XStep = 1000;
    s.XOrigin = 500;
    s.Rect = {20, 0, 520, 100};
    s.FirstSample = 10;
    s.ScaleX = 2;
    // Column 25 is 5 columns into the plot: 10 + 5 * 2 = sample 20, and 20 * 1000 + 500 = 20500.
    EXPECT_DOUBLE_EQ(PixelToX(&s, 25), 20500);
    EXPECT_EQ(XToPixel(&s, 20500), 25);
    EXPECT_EQ(XToPixel(&s, 20900), 25);  // a frequency inside the same column pair
    // A zero step gives no frequency axis to divide by, and the column comes back as 0.
    s.XStep = 0;
    EXPECT_EQ(XToPixel(&s, 20500), 0);
}
