// A string grid: a table of texts with one current cell, selected by rows.
//
// SelChanged fires when the current cell changes, EditingDone when an edit of a cell
// is committed (Enter, Tab, leaving the cell); an edit that commits because another
// cell was clicked is reported before that cell's SelChanged.
#pragma once

#include <QTableWidget>

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    TStringGrid(int columns, QWidget* parent = nullptr);

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    int Row() const { return currentRow(); }
    int Col() const { return currentColumn(); }
    int RowCount() const { return rowCount(); }
    void InsertEmptyRow(int at);  // every cell an empty text
    void SetRightAligned(bool right) { rightAligned_ = right; }

signals:
    void SelChanged();
    void EditingDone(int col, int row);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QPersistentModelIndex editing_;
    bool rightAligned_ = false;
};
