/*
 * Keeps a row-selected table of texts and turns Qt's editing and selection callbacks into two
 * signals. edit() remembers the cell whose editor opened, closeEditor() takes that index back and
 * reports the cell unless the edit was reverted, and currentChanged() reports a move only if it
 * still stands. Cells without an item read as empty text; SetCell creates the item on first write.
 */
#include "transducers/StringGrid.h"

#include <QHeaderView>

TStringGrid::TStringGrid(int columns, QWidget* parent) : QTableWidget(0, columns, parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

QString TStringGrid::Cell(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void TStringGrid::SetCell(int col, int row, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) return;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        // Alignment is set only when an item is created, so existing cells keep theirs if
        // rightAligned_ changes later.
        if (rightAligned_) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, col, it);
    }
    it->setText(text);
}

void TStringGrid::InsertEmptyRow(int at)
{
    insertRow(at);
    for (int c = 0; c < columnCount(); ++c) SetCell(c, at, QString());
}

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool started = QTableWidget::edit(index, trigger, event);
    if (started && state() == QAbstractItemView::EditingState) editing_ = index;
    return started;
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Copied and cleared before the base call: a hint such as EditNextItem can open the next
    // editor inside it, and the index edit() then stores must survive.
    const QPersistentModelIndex edited = editing_;
    editing_ = QPersistentModelIndex();
    QTableWidget::closeEditor(editor, hint);
    if (hint != QAbstractItemDelegate::RevertModelCache && edited.isValid())
        emit EditingDone(edited.column(), edited.row());
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);  // commits a running edit first
    // a handler of that edit may have moved the current cell already
    if (currentIndex() == current) emit SelChanged();
}
