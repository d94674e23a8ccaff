// Locale-dependent number and date texts, as the program's users see them.
//
// The separators come from QLocale::system() at start and can be set by tests, so
// that every format- and parse-routine of the program answers to one setting.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <stdexcept>

namespace formats {

QChar DecimalSeparator();
void SetDecimalSeparator(QChar c);
QChar DateSeparator();
void SetDateSeparator(QChar c);
// Short date format with 'd', 'M' and 'y' letters and the date separator written as '/',
// for example "dd/MM/yyyy"; the separator shown is DateSeparator().
QString ShortDateFormat();
void SetShortDateFormat(const QString& format);
// Back to the values of QLocale::system().
void ResetToSystem();

} // namespace formats

// The conversion error of the platform: a text that is no number (or no date).
// Its message is Russian and names the offending text.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message);
    QString Message() const { return message_; }

private:
    QString message_;
};

// General float text: up to 15 significant digits, no trailing zeros, the locale's
// decimal separator, exponent form only for very large or small magnitudes
// (as 1E20, 1.5E-10).
QString FloatToStr(double x);

// Fixed notation: `decimals` digits after the separator; when the integer part needs
// more than `precision` digits, the general exponent form is used instead.
QString FormatFixed(double x, int precision, int decimals);

// Strict conversion with the locale's decimal separator; leading and trailing blanks
// are allowed, an exponent is allowed. Throws EConvertError.
double StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, double& value);
double StrToFloatDef(const QString& text, double def);

// Reads a number written with "." or "," as decimal separator: an empty text gives
// `def`; otherwise the first "," (when the locale's separator is ".") or the first "."
// (otherwise) is read as the locale's separator. Throws EConvertError for a text that
// still is no number.
double TextToFloat(const QString& text, double def);

// Decimal integer text, with the "0x"/"$" hexadecimal forms accepted as well.
bool TryStrToInt(const QString& text, int& value);
int StrToIntDef(const QString& text, int def);

// Dates in the locale's short date format.
QString DateToStr(const QDate& date);
bool TryStrToDate(const QString& text, QDate& date);
