// The unit texts of the window's fields read back as numbers.
#include <gtest/gtest.h>

#include "acquisition/UnitParse.h"
#include "platform/Formats.h"

// A text without a number reads as 0 for time, frequency and voltage, but as -1e12 for a level,
// where 0 is an ordinary value. A wrong unit also gives -1e12 there, while ParseTime takes an
// unknown unit as seconds.
TEST(UnitParse, NumbersWithTheirUnits)
{
    struct Case {
        double (*parse)(const QString&);
        const char* text;
        double value;
    } cases[] = {
        {ParseTime, "20 мс", 0.02},
        {ParseTime, "5 пс", 5e-12},
        {ParseTime, "3", 3},
        {ParseTime, "2,5 мкс", 2.5e-6},
        {ParseTime, "1.5 с", 1.5},
        {ParseTime, "7 min", 7},
        {ParseTime, " нс", 0},
        {ParseFreq, "10 кГц", 1e4},
        {ParseFreq, "2 Гц", 2},
        {ParseFreq, "3 МГц", 3e6},
        {ParseFreq, "1 ТГц", 1e9},
        {ParseFreq, "400МГц", 4e8},
        {ParseFreq, "20МГц", 2e7},
        {ParseFreq, "FULL", 0},
        {ParseVolt, "1 В", 1},
        {ParseVolt, "250 мВ", 0.25},
        {ParseVolt, "2 кВ", 2e3},
        {ParseVolt, "4 нВ", 4e-9},
        {ParseVolt, "5 пВ", 5e-12},
        {ParseVolt, "abc В", 0},
        {ParseDbm, "100 дБм", 100},
        {ParseDbm, "-35,5 дБм", -35.5},
        {ParseDbm, "1 В", -1e12},
        {ParseDbm, "x дБм", -1e12},
    };
    // The whole table runs under both separators, so "2,5 мкс" and "1.5 с" must parse whichever
    // one is set.
    for (const QChar separator : {QChar('.'), QChar(',')}) {
        formats::SetDecimalSeparator(separator);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.text << " with '" << char(separator.unicode()) << "'");
            EXPECT_DOUBLE_EQ(c.parse(QString::fromUtf8(c.text)), c.value);
        }
    }
    // The separator is shared by the process. The checks above do not stop the test when they
    // fail, so this is reached even then.
    formats::ResetToSystem();
}
