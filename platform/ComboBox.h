// A combo box whose Change signal fires exactly when its selected index changes by a
// selection: the user's, or SetItemIndex / setCurrentIndex from code. Changes of the
// item list never fire it: an item inserted before the current one keeps the same item
// selected silently, clearing the list leaves no selection silently, and removing the
// selected item leaves no selection (index -1), so that a following selection of any
// entry counts as a change.
#pragma once

#include <QComboBox>

class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    QString Selected() const;  // text of the selected item, empty without selection

signals:
    void Change();

private:
    void OnQtIndexChanged(int index);
    void SettleAfterListChange(int index);
    int known_ = -1;      // the index the handlers last saw
    int mutating_ = 0;    // depth of item-list changes in progress
};
