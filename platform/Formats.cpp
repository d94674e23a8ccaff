/*
 * Keeps the decimal separator, the date separator and the short date pattern in one record for the
 * whole process, filled from the system locale on first use. Getters copy the record under the
 * mutex and return one field of the copy; setters and the reset change it under the same mutex.
 * Two getters called in a row may therefore see different settings.
 */
#include "platform/Formats.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

// The settings are read by worker threads too (the save and load workers format and
// parse numbers), hence the lock.
namespace {

struct LocaleTexts {
    QChar decimal = '.';
    QChar date = '/';
    QString shortDate = "dd/MM/yyyy";
};

std::mutex& Lock()
{
    static std::mutex m;
    return m;
}

// Qt's short date format, reduced to its day, month and year fields with '/' between.
QString ShortDateOf(const QLocale& locale, QChar* separator)
{
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    QStringList fields;
    QString run;
    *separator = QChar();
    for (const QChar c : f) {
        if (c == 'd' || c == 'M' || c == 'y') {
            // A change of letter ends a field even without a separator: "ddMMyyyy" gives dd, MM
            // and yyyy.
            if (!run.isEmpty() && run.back() != c) {
                fields << run;
                run.clear();
            }
            run += c;
        } else {
            if (!run.isEmpty()) fields << run;
            run.clear();
            // The first mark after a field wins: "d. M. yyyy" gives '.' and the pattern
            // "d/M/yyyy".
            if (separator->isNull() && !fields.isEmpty() && !c.isLetter() && c != '\'' && c != ' ')
                *separator = c;
        }
    }
    if (!run.isEmpty()) fields << run;
    if (separator->isNull()) *separator = '.';
    auto has = [&](QChar c) {
        for (const QString& x : fields)
            if (x.front() == c) return true;
        return false;
    };
    // The fallback replaces only the pattern; the separator found above stays.
    if (fields.size() != 3 || !has('d') || !has('M') || !has('y')) return "dd/MM/yyyy";
    return fields.join('/');
}

LocaleTexts FromSystem()
{
    const QLocale sys = QLocale::system();
    LocaleTexts t;
    const QString dp = sys.decimalPoint();
    t.decimal = dp.size() == 1 ? dp[0] : QChar('.');
    t.shortDate = ShortDateOf(sys, &t.date);
    return t;
}

// Returns the shared record itself, so a caller holds Lock() for as long as it uses the reference.
LocaleTexts& Texts()
{
    static LocaleTexts t = FromSystem();
    return t;
}

LocaleTexts Snapshot()
{
    std::lock_guard<std::mutex> g(Lock());
    return Texts();
}

} // namespace

namespace formats {

QChar DecimalSeparator() { return Snapshot().decimal; }

void SetDecimalSeparator(QChar c)
{
    std::lock_guard<std::mutex> g(Lock());
    Texts().decimal = c;
}

QChar DateSeparator() { return Snapshot().date; }

void SetDateSeparator(QChar c)
{
    std::lock_guard<std::mutex> g(Lock());
    Texts().date = c;
}

QString ShortDateFormat() { return Snapshot().shortDate; }

void SetShortDateFormat(const QString& format)
{
    std::lock_guard<std::mutex> g(Lock());
    Texts().shortDate = format;
}

void ResetToSystem()
{
    std::lock_guard<std::mutex> g(Lock());
    Texts() = FromSystem();
}

} // namespace formats

EConvertError::EConvertError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}
