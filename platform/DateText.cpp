// Dates in the locale's short date format.
#include "platform/Formats.h"

#include <QStringList>

namespace {

// The order of the fields in the short date format: 'd', 'M' and 'y'.
QString FieldOrder()
{
    QString order;
    for (const QChar c : formats::ShortDateFormat())
        if ((c == 'd' || c == 'M' || c == 'y') && !order.contains(c)) order += c;
    return order.size() == 3 ? order : QString("dMy");
}

// A two-digit year lands within 50 years before or after the current year.
int FullYear(int year, int digits)
{
    if (digits > 2) return year;
    const int base = QDate::currentDate().year() - 50;
    int y = year + base / 100 * 100;
    if (y < base) y += 100;
    return y;
}

bool ToNumber(const QString& field, int& value)
{
    if (field.isEmpty() || field.size() > 4) return false;
    value = 0;
    for (const QChar c : field) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

// Month and weekday names ("MMM", "ddd") would give a text that TryStrToDate cannot
// read back: a run of more than two of those letters becomes two, the number.
QString NumericFormat(const QString& format)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == format[i]) ++run;
        const bool named = (format[i] == 'M' || format[i] == 'd') && run > 2;
        out += QString(named ? 2 : run, format[i]);
        i += run;
    }
    return out;
}

} // namespace

QString DateToStr(const QDate& date)
{
    if (!date.isValid()) return QString();
    QString format = NumericFormat(formats::ShortDateFormat());
    format.replace('/', formats::DateSeparator());
    return date.toString(format);
}

// Day, month and year as numbers between the date separators, in the order of the
// short date format; without a year the current one is meant.
bool TryStrToDate(const QString& text, QDate& date)
{
    const QStringList fields = text.trimmed().split(formats::DateSeparator());
    if (fields.size() != 2 && fields.size() != 3) return false;
    int values[3] = {0, 0, QDate::currentDate().year()};
    int yearDigits = 4;
    const QString order = FieldOrder();
    int filled = 0;
    for (const QChar field : order) {
        if (field == 'y' && fields.size() == 2) continue;
        int v = 0;
        if (!ToNumber(fields[filled].trimmed(), v)) return false;
        const int slot = field == 'd' ? 0 : field == 'M' ? 1 : 2;
        if (slot == 2) yearDigits = static_cast<int>(fields[filled].trimmed().size());
        values[slot] = v;
        ++filled;
    }
    const QDate d(FullYear(values[2], yearDigits), values[1], values[0]);
    if (!d.isValid()) return false;
    date = d;
    return true;
}
