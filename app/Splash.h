// TFormZ, the splash window: fills its progress bar for about a second, then creates and shows
// the main window and hides itself. It stays the application's main form, so closing
// it ends the program.
#pragma once

#include <QWidget>

class QCloseEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class TTimer;

class TFormZ : public QWidget {
    Q_OBJECT
public:
    explicit TFormZ(QWidget* parent = nullptr);
    ~TFormZ() override;

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    TTimer* Timer1 = nullptr;
    QListWidget* ListView1 = nullptr;

    void FormCreate();
    void Timer1Timer();
    void FormDestroy();

protected:
    // The splash is the main form: its closing ends the program.
    void closeEvent(QCloseEvent* event) override;
};

extern TFormZ* FormZ;
