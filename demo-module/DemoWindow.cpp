/*
 * Shows the oscilloscope's parameters in a small window and keeps them current by polling the
 * host. Showing the window starts the timer; each tick has the host fill the shared state record,
 * then sets the buttons and the text from it. The buttons send a spectrum mode through the same
 * callback. The window keeps only a pointer to the record, which must outlive it.
 */
#include "demo-module/DemoWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include "demo-module/StateText.h"

namespace {

constexpr int kClientW = 343;
constexpr int kClientH = 519;

QLabel* TextLabel(QWidget* parent, const QRect& at, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setGeometry(at);
    label->setAlignment(align);
    label->setWordWrap(true);
    return label;
}

// Starts disabled; a timer tick enables it once the host reports the running state.
QPushButton* DisabledButton(const QString& caption, QWidget* parent, int x, int y)
{
    auto* b = new QPushButton(caption, parent);
    b->move(x, y);
    b->setEnabled(false);
    return b;
}

} // namespace

TfrmDV::TfrmDV(THostCallback callback, TMDEMO* record)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      callback_(callback), record_(record)
{
    setObjectName("frmDV");
    setWindowTitle(QStringLiteral("Инфо-модуль (демо)"));
    setFixedSize(kClientW, kClientH);
    // As a child of the window the timer is deleted with it, so no tick can reach a destroyed
    // window.
    tmStart = new QTimer(this);
    tmStart->setInterval(100);
    connect(tmStart, &QTimer::timeout, this, [this] { tmStartTimer(); });

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setGeometry(0, 0, kClientW, kClientH);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // Has no parent until setWidget below hands its ownership to the scroll area.
    auto* content = new QWidget;
    content->resize(kClientW, 440);
    Label1 = TextLabel(content, {8, 8, 329, 281}, Qt::AlignLeft | Qt::AlignTop);
    Button1 = DisabledButton(QStringLiteral("FFT=off"), content, 64, 408);
    Button2 = DisabledButton(QStringLiteral("FFT=on"), content, 176, 408);
    Label2 = TextLabel(content, {8, 304, 329, 89}, Qt::AlignCenter);
    Label1->setObjectName("Label1");
    Button1->setObjectName("Button1");
    Button2->setObjectName("Button2");
    Label2->setText(QStringLiteral(
        "Демонстрация возможности доступа к данным СПО W5 при помощи открытого SDK для "
        "разработки пользователем собственных дополнительных модулей"));
    ScrollBox1->setWidget(content);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TfrmDV::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// The window has no close button; the host closes it through exClose.
void TfrmDV::closeEvent(QCloseEvent* event) { event->ignore(); }

void TfrmDV::FormShow() { tmStart->start(); }

void TfrmDV::tmStartTimer()
{
    // Stopped during the tick, so a host that runs an event loop inside the callback cannot cause
    // a nested tick; the next 100 ms count from the end of this one.
    tmStart->stop();
    if (!callback_) {
        Label1->setText(HeaderText() + QStringLiteral("Состояние: Нет связи\n"));
        Button1->setEnabled(false);
        Button2->setEnabled(false);
    } else {
        // The record must be filled before State and the texts are read from it.
        callback_(hcGetState, record_);
        Button1->setEnabled(record_->State == 1);
        Button2->setEnabled(Button1->isEnabled());
        Label1->setText(StateText(*record_));
    }
    tmStart->start();
}

void TfrmDV::SetFFT(int32_t mode)
{
    // The host gets the address of a local copy, valid only during the call.
    if (callback_) callback_(hcSetFFT, &mode);
}

void TfrmDV::Button1Click() { SetFFT(0); }

// Switching on sends mode 2, not 1.
void TfrmDV::Button2Click() { SetFFT(2); }
