// TfrmDV: the demonstration module's window. It lists the oscilloscope's main
// parameters, asked of the host every 100 ms, and switches the spectrum off and on.
//
// May include: plugins/w5plugin.h, demo-module/ and Qt only.
#pragma once

#include <QWidget>

#include "plugins/w5plugin.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

class TfrmDV : public QWidget {
    Q_OBJECT
public:
    // `callback` may be null (a module of additional tasks): then only the header and
    // "Нет связи" are shown. `record` is the module's state record.
    TfrmDV(THostCallback callback, TMDEMO* record);

    QTimer* tmStart = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;  // "FFT=off"
    QPushButton* Button2 = nullptr;  // "FFT=on"
    QLabel* Label2 = nullptr;

    void FormShow();
    void tmStartTimer();
    void Button1Click();
    void Button2Click();
    void SetCallback(THostCallback callback) { callback_ = callback; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetFFT(int32_t mode);
    THostCallback callback_;
    TMDEMO* record_;
};
