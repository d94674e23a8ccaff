// The editor's cell checks: each shows its message naming the column and keeps the user
// at the bad value.
#include <QHeaderView>
#include <QLabel>

#include "platform/Dialogs.h"
#include "platform/Formats.h"
#include "transducers/Editor.h"
#include "transducers/StringGrid.h"

namespace {

constexpr int kDateColumn = 2;
constexpr int kNoteColumn = 3;

// `what` must carry the marker %1, which arg() replaces with the column's title.
QString Refusal(const QString& what, const QString& column)
{
    return QStringLiteral("ОШИБКА\n\n ") + what.arg(column);
}

} // namespace

// The response grid hides its header, so its titles come from the two labels above it; the
// transducer list has real header items, and a missing one gives an empty title.
QString TfrmACH::Column(TStringGrid* grid, int col) const
{
    if (grid == sgACH) return (col == 0 ? Label1 : Label2)->text();
    const QTableWidgetItem* header = sgPP->horizontalHeaderItem(col);
    return header ? header->text() : QString();
}

bool TfrmACH::CheckFilled(TStringGrid* grid, int col, int row)
{
    // a note is no part of a key: blanks inside it are fine (the database trims the ends)
    const bool note = grid == sgPP && col == kNoteColumn;
    const QString text = note ? grid->Cell(col, row).trimmed() : grid->Cell(col, row);
    QString message;
    if (text.isEmpty())
        message = Refusal(QStringLiteral("Поле [%1] не должно быть пустым"), Column(grid, col));
    // any white space, not only the blank: the database trims it off keys and values
    else if (!note && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); }))
        message = Refusal(QStringLiteral("В поле [%1] не должно быть пробелов"), Column(grid, col));
    if (message.isEmpty()) return true;
    dialogs::ShowError(message);
    Select(grid, col, row);
    return false;
}

bool TfrmACH::CheckNumber(int col, int row)
{
    if (!CheckFilled(sgACH, col, row)) return false;
    try {
        TextToFloat(sgACH->Cell(col, row), 0);
        return true;
    } catch (const EConvertError&) {
        dialogs::ShowError(Refusal(QStringLiteral("Значение в поле [%1] должно быть числом"),
                                   Column(sgACH, col)));
        return false;
    }
}

// Only a date the user typed is rewritten: a stored one keeps its text.
bool TfrmACH::CheckDate(int row, bool edited)
{
    if (!CheckFilled(sgPP, kDateColumn, row)) return false;
    QDate date;
    if (!afc::ReadStoredDate(sgPP->Cell(kDateColumn, row), date)) {
        dialogs::ShowError(Refusal(QStringLiteral("Значение в поле [%1] должно быть датой"),
                                   Column(sgPP, kDateColumn)));
        return false;
    }
    if (edited) sgPP->SetCell(kDateColumn, row, DateToStr(date));
    return true;
}

bool TfrmACH::CheckPPCell(int col, int row, bool edited)
{
    if (col == kDateColumn) return CheckDate(row, edited);
    if (!CheckFilled(sgPP, col, row)) return false;
    if (edited && col == kNoteColumn) sgPP->SetCell(col, row, sgPP->Cell(col, row).trimmed());
    return true;
}

bool TfrmACH::CheckRow(int row)
{
    for (int col = 0; col < sgPP->columnCount(); ++col)
        if (!CheckPPCell(col, row, false)) return false;
    return true;
}

QString TfrmACH::Describe(const afc::Identity& id) const
{
    // The order must match the columns of sgPP, as each value is paired with the title of the same
    // index.
    const QString values[] = {id.Type, id.SN, id.Date, id.Comment};
    QStringList lines;
    for (int col = 0; col < 4; ++col) lines << Column(sgPP, col) + ": " + values[col];
    return lines.join('\n');
}
