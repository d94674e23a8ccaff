// The text readers: code page 1251, the number and unit-text parsers, TextToFloat and
// the number and date texts of the settings file. None may crash, and what the program
// writes it must read back.
#include <QDate>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>

#include "controls/Ladders.h"
#include "fuzz/support/Support.h"
#include "platform/Cp1251.h"
#include "platform/Formats.h"

namespace {

// Every byte value maps (0x98 to U+0098), so bytes come back unchanged.
void Codec(const QByteArray& bytes)
{
    const QString text = cp1251::ToUnicode(bytes);
    fuzz::Check(cp1251::FromUnicode(text) == bytes, "cp1251 decode then encode", bytes.toHex());
}

// A text that is no number raises the platform's conversion error, which the window
// shows; anything else escaping is a fault.
template <class F>
void MayRefuse(F parse)
{
    try {
        (void)parse();
    } catch (const EConvertError&) {
    }
}

void Parsers(const QString& text)
{
    (void)SplitNumberUnit(text);
    MayRefuse([&] { return SweepSeconds(text); });
    MayRefuse([&] { return RangeVolts(text); });
    MayRefuse([&] { return ReadoutX(text, false); });
    MayRefuse([&] { return ReadoutX(text, true); });
    MayRefuse([&] { return TextToFloat(text, 0); });
    double v = 0;
    (void)TryStrToFloat(text, v);
    int i = 0;
    (void)TryStrToInt(text, i);
    QDate d;
    (void)TryStrToDate(text, d);
}

// A finite double written by FloatToStr reads back within its 15 digits.
void NumberRoundTrip(const QByteArray& bytes)
{
    if (bytes.size() < 8) return;
    double x = 0;
    std::memcpy(&x, bytes.constData(), sizeof x);
    if (!std::isfinite(x)) return;
    const QString text = FloatToStr(x);
    double back = 0;
    fuzz::Check(TryStrToFloat(text, back), "FloatToStr text reads back", text.toUtf8());
    fuzz::Check(std::fabs(back - x) <= std::fabs(x) * 1e-14 || std::fabs(x) < DBL_MIN,
                "FloatToStr keeps 15 digits", text.toUtf8());
}

// Under any short date format a locale may have, names of months included. Two-digit
// years land within 50 years of today, so the dates stay there.
void DateRoundTrip(const QByteArray& bytes)
{
    static const char* const kFormats[] = {"dd/MM/yyyy", "d/MMM/yyyy", "M/d/yy", "yyyy/MM/dd",
                                           "dd/MMMM/yy"};
    static const char kSeparators[] = {'.', '/', '-'};
    if (bytes.size() < 6) return;
    uint32_t day = 0;
    std::memcpy(&day, bytes.constData(), sizeof day);
    formats::SetShortDateFormat(QString::fromLatin1(kFormats[uint8_t(bytes[4]) % std::size(kFormats)]));
    formats::SetDateSeparator(QChar::fromLatin1(kSeparators[uint8_t(bytes[5]) % std::size(kSeparators)]));
    const QDate date = QDate::currentDate().addYears(-49).addDays(day % (98 * 365));
    QDate back;
    fuzz::Check(TryStrToDate(DateToStr(date), back) && back == date, "DateToStr reads back",
                DateToStr(date).toUtf8());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    Codec(bytes);
    Parsers(cp1251::ToUnicode(bytes));
    Parsers(QString::fromUtf8(bytes));
    NumberRoundTrip(bytes);
    DateRoundTrip(bytes);
    return 0;
}
