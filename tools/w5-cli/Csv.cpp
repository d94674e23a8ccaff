/*
 * Writes a table as CSV, either to standard output or to a file that appears only when complete.
 * WriteCsv chooses the device and reports failure, while WriteRows builds the text for both
 * routes. Numbers go through std::to_chars, which ignores the locale, so the decimal mark can't
 * turn into the comma that separates fields.
 */
#include "tools/w5-cli/Csv.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "tools/w5-cli/Records.h"

namespace {

template <typename T>
QByteArray Shortest(T x)
{
    // The shortest form of a double takes at most 24 characters, so 64 are enough. No terminating
    // zero is written, hence the explicit length below.
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, x);
    return QByteArray(text, int(r.ptr - text));
}

// A name with a comma, quote or line break is quoted, as CSV readers expect.
QByteArray Field(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n')) return utf8;
    // Inner quotes are doubled: a"b becomes "a""b".
    return '"' + QByteArray(utf8).replace("\"", "\"\"") + '"';
}

constexpr qsizetype kChunk = 1 << 20;

bool WriteRows(QIODevice& device, const QString& xName, const TCsvAxis& x,
               const std::vector<TCsvColumn>& columns)
{
    QByteArray text = Field(xName);
    for (const TCsvColumn& c : columns) text += ',' + Field(c.Name);
    text += '\n';
    int64_t rows = 0;
    for (const TCsvColumn& c : columns) rows = std::max(rows, c.Count);
    for (int64_t k = 0; k < rows; ++k) {
        text += NumberText(x(k));
        for (const TCsvColumn& c : columns) {
            text += ',';
            // The comma is already written, so a column that has run out still holds its place in
            // the row.
            if (k < c.Count) text += NumberText(c.Data[k]);
        }
        text += '\n';
        // Text goes out in pieces of about 1 MiB, which bounds the memory a long record needs.
        if (text.size() >= kChunk) {
            if (device.write(text) != text.size()) return false;
            text.clear();
        }
    }
    return device.write(text) == text.size();
}

} // namespace

QByteArray NumberText(double x) { return Shortest(x); }
QByteArray NumberText(float x) { return Shortest(x); }

bool WriteCsv(const QString& out, const QString& xName, const TCsvAxis& x,
              const std::vector<TCsvColumn>& columns)
{
    if (out == QStringLiteral("-")) {
        QFile stdOut;
        // The flush belongs to the condition, so that an error on buffered output still counts as
        // failure.
        const bool ok = stdOut.open(stdout, QIODevice::WriteOnly) &&
                        WriteRows(stdOut, xName, x, columns) && stdOut.flush();
        if (!ok) Complain(QStringLiteral("Не удалось вывести таблицу"));
        return ok;
    }
    QSaveFile file(out);
    // The commit is reached only after every row was written; otherwise the QSaveFile is dropped
    // uncommitted and an existing file keeps its content.
    const bool ok = file.open(QIODevice::WriteOnly) && WriteRows(file, xName, x, columns) &&
                    file.commit();
    if (!ok) Complain(QStringLiteral("Не удалось записать файл ") + out + ": " + file.errorString());
    return ok;
}
