#include "platform/ComboBox.h"

#include <QAbstractItemModel>
#include <QSignalBlocker>

// Qt moves the current index itself when the item list changes (it selects the first
// item added to an empty list, follows the current item on inserts and picks a
// neighbour when the current item goes). Those moves are not selections: while the
// model changes, index changes are only noted, and afterwards the index is put where
// the list change leaves the selection.
TComboBox::TComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &TComboBox::OnQtIndexChanged);

    QAbstractItemModel* m = model();
    auto begin = [this] { ++mutating_; };
    auto insertedEnd = [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid()) {
            int keep = known_;
            if (keep >= first) keep += last - first + 1;
            SettleAfterListChange(keep);
        }
        --mutating_;
    };
    auto removedEnd = [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid()) {
            int keep = known_;
            if (keep >= first && keep <= last)
                keep = -1;
            else if (keep > last)
                keep -= last - first + 1;
            SettleAfterListChange(keep);
        }
        --mutating_;
    };
    auto resetEnd = [this] {
        SettleAfterListChange(-1);
        --mutating_;
    };
    connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(m, &QAbstractItemModel::rowsInserted, this, insertedEnd);
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(m, &QAbstractItemModel::rowsRemoved, this, removedEnd);
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(m, &QAbstractItemModel::modelReset, this, resetEnd);
}

QString TComboBox::Selected() const
{
    return currentIndex() >= 0 ? currentText() : QString();
}

void TComboBox::SettleAfterListChange(int index)
{
    if (index >= count()) index = -1;
    if (currentIndex() != index) setCurrentIndex(index);  // noted silently: mutating_ > 0
    known_ = currentIndex();
}

void TComboBox::OnQtIndexChanged(int index)
{
    if (mutating_ > 0 || index == known_) return;  // list changes settle afterwards
    known_ = index;
    emit Change();
}
