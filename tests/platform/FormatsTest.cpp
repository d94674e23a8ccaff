/*
 * Checks how numbers and dates are turned into text and read back. The separators and the short
 * date format are settings shared by the whole process, so a test sets the ones it depends on
 * before converting, and the fixture's TearDown restores the system's. The Try functions report
 * bad text by returning false, StrToFloat and TextToFloat throw EConvertError, and StrToFloatDef
 * falls back to the given value.
 */
#include <QDate>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "platform/Formats.h"

namespace {

class FormatsTest : public ::testing::Test {
protected:
    void TearDown() override { formats::ResetToSystem(); }
};

struct FloatCase {
    double x;
    const char* point;  // with '.' as separator; ',' is checked too
};

TEST_F(FormatsTest, FloatToStrIsTheGeneralText)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The text has at most 15 significant digits, so 1/3 stops after fifteen threes and
    // 999999999999999.9, which has sixteen, rounds up to 1E15. From 1E15 upwards the exponent form
    // is used. At the small end 0.00001 is still written out, while 0.000001 becomes 1E-6.
    // Negative zero loses its sign. The largest double, about 1.7976931348623157E308, would round
    // to ...232E308, which no double can hold, so its last digit stays 1.
    const FloatCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345, "123456789012345"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {-1.5e20, "-1.5E20"},
        {0.00001, "0.00001"},
        {0.0000123, "0.0000123"},
        {1.5e-10, "1.5E-10"},
        {0.000001, "1E-6"},
        {1e300, "1E300"},
        {5e-324, "4.94065645841247E-324"},
        // rounded up, the largest doubles would give a text beyond every double
        {std::numeric_limits<double>::max(), "1.79769313486231E308"},
        {-std::numeric_limits<double>::max(), "-1.79769313486231E308"},
        {1.7976931348623e308, "1.7976931348623E308"},
        {std::nan(""), "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    for (const FloatCase& c : cases) {
        formats::SetDecimalSeparator('.');
        EXPECT_EQ(FloatToStr(c.x), c.point) << c.point;
        formats::SetDecimalSeparator(',');
        // The comma text must differ from the point text in the separator alone; NAN and INF have
        // none and stay the same.
        EXPECT_EQ(FloatToStr(c.x), QString(c.point).replace('.', ',')) << c.point;
        double back = 0;
        // Finite values must be readable again; NAN and INF are let off, as the reader takes only
        // numbers.
        EXPECT_TRUE(TryStrToFloat(FloatToStr(c.x), back) || !std::isfinite(c.x)) << c.point;
    }
}

TEST_F(FormatsTest, FormatFixed)
{
    formats::SetDecimalSeparator(',');
    // The precision counts significant digits and is applied before the decimals: 123.456789 at
    // precision 4 is 123.5, which two decimals show as 123,50. 12345678901 has 11 digits before
    // the separator, more than the precision of 10, so it changes to the exponent form and its
    // trailing zero is dropped.
    struct Case {
        double x;
        int precision, decimals;
        const char* text;
    } const cases[] = {
        {2.5, 10, 2, "2,50"},
        {0.125, 10, 2, "0,13"},     // an exact half goes away from zero
        {-0.125, 10, 2, "-0,13"},
        {2.675, 10, 2, "2,67"},     // 2.67499999... in binary
        {0.006, 10, 2, "0,01"},
        {-0.001, 10, 2, "0,00"},    // no "-0,00"
        {123.456, 10, 0, "123"},
        {123.456789, 4, 2, "123,50"},  // the value is first rounded to its precision
        {12345678901.0, 10, 1, "1,23456789E10"},
        {0, 10, 3, "0,000"},
        {-7, 5, 1, "-7,0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.x, c.precision, c.decimals), c.text) << c.text;
}

TEST_F(FormatsTest, StrToFloatIsStrict)
{
    formats::SetDecimalSeparator('.');
    EXPECT_DOUBLE_EQ(StrToFloat(" -1.5e3 "), -1500);
    EXPECT_DOUBLE_EQ(StrToFloat("+.5"), 0.5);
    EXPECT_DOUBLE_EQ(StrToFloat("5."), 5);
    // A value too small for a double becomes 0, while one too large, 1e400, is among the refused
    // texts below.
    EXPECT_DOUBLE_EQ(StrToFloat("1e-400"), 0);
    for (const char* bad : {"", " ", "abc", "1,5", "1.5.2", "1e", "1e+", "--1", "0x10", "1 5", "inf", "1e400", "٣"}) {
        // The 7 shows that a failed call leaves the caller's variable untouched.
        double v = 7;
        EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
        EXPECT_EQ(v, 7);
        EXPECT_EQ(StrToFloatDef(bad, 9), 9);
    }
    // The exception is caught by hand because its message is checked, not just its type.
    try {
        StrToFloat("abc");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "\"abc\" не является числом");
    }
}

TEST_F(FormatsTest, TextToFloatTakesEitherSeparator)
{
    for (const QChar sep : {QChar('.'), QChar(',')}) {
        formats::SetDecimalSeparator(sep);
        EXPECT_DOUBLE_EQ(TextToFloat("2.5", 0), 2.5) << sep.toLatin1();
        EXPECT_DOUBLE_EQ(TextToFloat("2,5", 0), 2.5) << sep.toLatin1();
        // An empty text gives the default, but a single blank is an error.
        EXPECT_DOUBLE_EQ(TextToFloat("", 42), 42);
        EXPECT_DOUBLE_EQ(TextToFloat("-1e-3", 0), -0.001);
        EXPECT_THROW(TextToFloat("abc", 0), EConvertError);
        EXPECT_THROW(TextToFloat(" ", 0), EConvertError);
    }
    formats::SetDecimalSeparator('.');
    // The first comma is taken as the separator, which leaves "1.5,5", and that is no number.
    EXPECT_THROW(TextToFloat("1,5,5", 0), EConvertError);  // only the first comma is a separator
    try {
        TextToFloat("20 мс", 0);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().contains("\"20 мс\"")) << e.Message().toStdString();
    }
}

TEST_F(FormatsTest, IntegersInDecimalAndHex)
{
    // Hexadecimal text fills the 32 bits of an int, so $FFFFFFFF is -1, and $100000000 is refused
    // because it needs a 33rd bit. Decimal text must lie within the signed range, so 2147483648 is
    // refused. The lowest int is written as a difference because 2147483648 does not fit an int
    // literal.
    struct Case {
        const char* text;
        bool ok;
        int value;
    } const cases[] = {
        {"42", true, 42},      {" -7 ", true, -7},     {"+3", true, 3},
        {"$1F", true, 31},     {"0x10", true, 16},     {"0XfF", true, 255},
        {"$FFFFFFFF", true, -1}, {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"$100000000", false, 0}, {"1.5", false, 0},
        {"", false, 0},        {"0x", false, 0},       {"12a", false, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        // The value in a refused row is just a filler and is not compared.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(FormatsTest, DatesFollowTheShortFormatAndSeparator)
{
    // A slash in the format stands for the date separator, so this format gives dots once the
    // separator is a dot, and a date typed with slashes is then refused.
    formats::SetShortDateFormat("dd/MM/yyyy");
    formats::SetDateSeparator('.');
    EXPECT_EQ(DateToStr(QDate(2024, 3, 7)), "07.03.2024");
    QDate d;
    // Leading zeros may be left out on input, and a two-digit year 24 is read as 2024.
    ASSERT_TRUE(TryStrToDate("7.3.2024", d));
    EXPECT_EQ(d, QDate(2024, 3, 7));
    ASSERT_TRUE(TryStrToDate("07.03.24", d));
    EXPECT_EQ(d, QDate(2024, 3, 7));
    for (const char* bad : {"07/03/2024", "31.02.2024", "1.2.3.4", "a.b.c", ""}) EXPECT_FALSE(TryStrToDate(bad, d)) << bad;

    formats::SetShortDateFormat("M/d/yy");
    formats::SetDateSeparator('/');
    EXPECT_EQ(DateToStr(QDate(2024, 3, 7)), "3/7/24");
    // There is no month 31, so this date is valid only if the month is read first, as the format
    // says. The four-digit year is accepted although the format has two.
    ASSERT_TRUE(TryStrToDate("12/31/1999", d));
    EXPECT_EQ(d, QDate(1999, 12, 31));

    // A locale that names the month in its short date still gets a date it reads back.
    for (const char* format : {"d/MMM/yyyy", "dd/MMMM/yy"}) {
        // The named month has to be written as a two-digit number: d/MMM/yyyy gives 5.08.2026 and
        // dd/MMMM/yy gives 05.08.26. A month name would not be read back.
        formats::SetShortDateFormat(format);
        formats::SetDateSeparator('.');
        const QString text = DateToStr(QDate(2026, 8, 5));
        EXPECT_TRUE(text == "5.08.2026" || text == "05.08.26") << text.toStdString();
        ASSERT_TRUE(TryStrToDate(text, d)) << format;
        EXPECT_EQ(d, QDate(2026, 8, 5));
    }
}

} // namespace
