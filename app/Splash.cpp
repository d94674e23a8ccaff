/*
 * Builds and runs the start-up window. Two helpers paint the pictures into transparent pixmaps,
 * and the constructor lays them out as child labels with a caption and a progress bar on top, then
 * starts the timer. From there the event loop drives the form: timer ticks fill the bar, and the
 * tick that reaches the maximum stops the timer, creates and shows the main window in the global
 * frmOsc and hides this form. The form registers itself as the application's main form, so it
 * stays alive while hidden and reports its own closing.
 */
#include "app/Splash.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/Timer.h"

TFormZ* FormZ = nullptr;

namespace {

constexpr int kClientW = 627;
constexpr int kClientH = 432;

// The splash picture: an instrument screen with its grid and two traces.
QPixmap SplashPicture()
{
    QPixmap pm(561, 377);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(4, 4, 553, 369);
    p.setPen(QPen(QColor(0x70, 0x80, 0x90), 3));
    p.setBrush(QColor(0x2F, 0x4F, 0x4F));
    p.drawRoundedRect(body, 18, 18);
    // The bottom inset is larger than the others: the screen spans y 28 to 309 and leaves a
    // 64-pixel strip of the body under it.
    const QRectF screen = body.adjusted(24, 24, -24, -64);
    p.setPen(QPen(QColor(0xA9, 0xA9, 0xA9), 1, Qt::DotLine));
    for (int i = 1; i < 10; ++i) {
        const double x = screen.left() + screen.width() * i / 10;
        p.drawLine(QPointF(x, screen.top()), QPointF(x, screen.bottom()));
    }
    for (int i = 1; i < 8; ++i) {
        const double y = screen.top() + screen.height() * i / 8;
        p.drawLine(QPointF(screen.left(), y), QPointF(screen.right(), y));
    }
    const QColor traces[2] = {QColor(0xFF, 0xD7, 0x00), QColor(0x7C, 0xFC, 0x00)};
    for (int t = 0; t < 2; ++t) {
        QPainterPath path;
        for (int x = 0; x <= int(screen.width()); ++x) {
            const double phase = x * (t ? 0.045 : 0.03);
            // The two traces never meet: around the centre at 168.5 the first swings between about
            // 62 and 174, the second between about 197 and 264, both inside the screen.
            const double y = screen.center().y() + (t ? 0.22 : -0.18) * screen.height()
                + 0.2 * screen.height() * std::sin(phase) * (t ? 0.6 : 1.0);
            const QPointF pt(screen.left() + x, y);
            // The first point must be a moveTo, since a new path starts at (0, 0) and a lineTo
            // would draw a stray line from that corner.
            x ? path.lineTo(pt) : path.moveTo(pt);
        }
        p.setPen(QPen(traces[t], 2));
        // The brush still holds the body's fill, and drawPath would fill the area between the
        // curve and the chord joining its ends.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(QColor(0x98, 0xFB, 0x98));
    QFont f = p.font();
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    // In the bezel above the screen: the label "ДЕМО-версия" covers the strip below it.
    p.drawText(QRectF(screen.left(), body.top(), screen.width(), screen.top() - body.top()),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("СПО W5"));
    return pm;
}

// The logo: a ring round a single period of a sine.
QPixmap LogoPicture()
{
    QPixmap pm(297, 233);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(74, 32, 170, 170);
    p.setPen(QPen(QColor(0x87, 0xCE, 0xFA), 8));
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(ring);
    QPainterPath wave;
    for (int x = 0; x <= 120; ++x) {
        // x runs over 120 pixels, so x * pi / 60 covers exactly 2 pi. The wave starts 25 pixels
        // inside the ring and crosses its centre at x = 60; the minus sign makes the first half
        // rise, as y grows downwards.
        const QPointF pt(ring.left() + 25 + x, ring.center().y() - 45 * std::sin(x * M_PI / 60));
        x ? wave.lineTo(pt) : wave.moveTo(pt);
    }
    p.setPen(QPen(QColor(0xFF, 0x7F, 0x50), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    return pm;
}

// Stands for the designed sharpen effect, which Qt lacks: a tight dark rim round the
// letters raises their edge contrast against the picture behind them.
QGraphicsDropShadowEffect* SharpenEdges(QWidget* owner)
{
    auto* rim = new QGraphicsDropShadowEffect(owner);
    rim->setOffset(0, 0);
    rim->setBlurRadius(3);
    rim->setColor(QColor(0, 0, 0, 200));
    return rim;
}

QLabel* PictureLabel(QWidget* parent, const QPixmap& pm, int x, int y)
{
    auto* label = new QLabel(parent);
    label->setPixmap(pm);
    label->setGeometry(x, y, pm.width(), pm.height());
    return label;
}

} // namespace

TFormZ::TFormZ(QWidget* parent) : QWidget(parent)
{
    setObjectName("FormZ");
    setWindowTitle(QStringLiteral("СПО W5"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kClientW, kClientH);
    // Centring uses rect(), so the fixed size has to be set before this.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Image1 = PictureLabel(this, SplashPicture(), 0, 0);
    Image1->setObjectName("Image1");
    // The label reaches x = 657, past the 627-pixel window, but only transparent margin is cut:
    // the ring ends near 608.
    Image2 = PictureLabel(this, LogoPicture(), 360, 197);
    Image2->setObjectName("Image2");
    ListView1 = new QListWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->hide();

    Label1 = new QLabel(QStringLiteral("ДЕМО-версия"), this);
    Label1->setObjectName("Label1");
    QFont f = Label1->font();
    f.setPixelSize(36);  // the designed size is in device-independent pixels, not points
    Label1->setFont(f);
    Label1->setStyleSheet("color: #FF6347; background: transparent;");
    Label1->setGraphicsEffect(SharpenEdges(Label1));
    Label1->setGeometry(40, 329, 420, 50);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setTextVisible(false);
    // This maximum is provisional; FormCreate raises it to 1000 at the end of the constructor,
    // before the event loop can deliver a tick.
    ProgressBar1->setRange(0, 50);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(64, 376, 433, 10);

    Timer1 = new TTimer(10, true, this);
    Timer1->setObjectName("Timer1");
    connect(Timer1, &QTimer::timeout, this, &TFormZ::Timer1Timer);

    if (TApplication* app = TApplication::Instance()) app->SetMainForm(this);
    FormCreate();
}

TFormZ::~TFormZ() { FormDestroy(); }

void TFormZ::FormCreate() { ProgressBar1->setMaximum(1000); }

void TFormZ::Timer1Timer()
{
    // The bar refuses a value past its maximum, so the last step is cut to fit: a timer
    // whose interval does not divide the maximum still reaches the end.
    const int next = ProgressBar1->value() + Timer1->Interval();
    ProgressBar1->setValue(std::min(next, ProgressBar1->maximum()));
    // The test takes the uncut sum: at steps of 10 the hundredth tick gives 1000 and goes on to
    // the main window.
    if (next < ProgressBar1->maximum()) return;
    // The bar stays full, so a timer left running would pass the test again and build another main
    // window on each tick.
    Timer1->SetEnabled(false);
    frmOsc = new TfrmOsc();
    frmOsc->show();
    // Hiding does not go through closeEvent, which would report the main form as closed.
    hide();
}

void TFormZ::FormDestroy() {}

void TFormZ::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (TApplication* app = TApplication::Instance()) app->FormClosed(this);
}
