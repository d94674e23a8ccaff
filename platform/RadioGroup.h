// A group of radio buttons with one selected index and a Change signal that fires when
// the index changes, by the user or from code.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index);  // -1 clears the selection
    int Count() const;

signals:
    void Change();

private:
    QButtonGroup* group_;
};
