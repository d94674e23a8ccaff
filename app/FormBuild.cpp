// The main window's designed form: the plot, the tabs, the channel group, the timers
// and the hidden command buttons; and the wiring of the controls to their handlers.
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "acquisition/MeasureReadout.h"
#include "app/FormParts.h"
#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/GlowEffect.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/RadioGroup.h"
#include "platform/StepButton.h"
#include "platform/PanePage.h"
#include "platform/Timer.h"

namespace {

// The designed client size. The builders place the plot and the right-hand column at fixed
// coordinates worked out from it, and BuildForm gives the window the same size at the end.
constexpr int kClientW = 889;
constexpr int kClientH = 597;
constexpr int kRightW = 330;      // the tabs and the channel group
constexpr int kTabsH = 404;
constexpr int kScrollH = 17;
constexpr int kMargin = 6;
// The smallest height a window manager offers: the plot keeps a few divisions and the
// right-hand column scrolls.
constexpr int kMinH = 300;

// The form a style sheet takes: 0xFF98FB98 becomes "#98fb98", the alpha byte being dropped.
QString Colour(uint32_t argb) { return QColor::fromRgba(argb).name(QColor::HexRgb); }

// The palette colour alone would not show on a plain child widget; autoFillBackground makes Qt
// paint it before the widget's own content.
void FillWith(QWidget* w, uint32_t argb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(argb));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The readout that follows the pointer: a green plate with white text, hidden until
// the engine places it.
void BuildVizirLabel(TfrmOsc& f)
{
    f.LbVizir = Named(new QLabel(f.Panel1), "LbVizir");
    f.LbVizir->setGeometry(0, 0, 160, 36);
    auto* fit = new QVBoxLayout(f.LbVizir);
    fit->setContentsMargins(0, 0, 0, 0);
    // With zero margins around it the plate covers the whole label, and its own layout keeps the
    // text 4 pixels from the sides and 2 from the top and bottom.
    f.Rectangle2 = Named(new QFrame(f.LbVizir), "Rectangle2");
    FillWith(f.Rectangle2, 0xFF8FBC8F);
    fit->addWidget(f.Rectangle2);
    auto* plate = new QVBoxLayout(f.Rectangle2);
    plate->setContentsMargins(4, 2, 4, 2);
    f.Text1 = Named(new QLabel(f.Rectangle2), "Text1");
    f.Text1->setStyleSheet("color: white;");
    plate->addWidget(f.Text1);
    f.LbVizir->hide();
}

// The lines are children of the image, so Im must exist first and their positions are in its
// coordinates. They start hidden; MarkerReadout takes a hidden LineX to mean that there is no
// marker and shows an empty reading.
void BuildPlotLines(TfrmOsc& f)
{
    f.LineX = Named(new TLine(Qt::Vertical, 0xFFFFFFFF, 1, Qt::SolidLine, f.Im), "LineX");
    f.LineY = Named(new TLine(Qt::Horizontal, 0xFFFFFFFF, 1, Qt::DashLine, f.Im), "LineY");
    f.LineTrigA = Named(new TLine(Qt::Horizontal, 0xFFFF0000, 2, Qt::DotLine, f.Im), "LineTrigA");
    f.LineX->setGeometry(0, 0, 3, 100);
    f.LineY->setGeometry(0, 0, 100, 3);
    f.LineTrigA->setGeometry(0, 0, 100, 4);
    for (TLine* line : {f.LineX, f.LineY, f.LineTrigA}) line->hide();
}

void BuildPlot(TfrmOsc& f, QWidget* client)
{
    // The width is 889 - 330 - 12 = 547, the 12 being a margin of 6 on either side. The height is
    // 597 - 17 - 2 - 14 = 564: the panel ends at 570, the scroll bar runs from 578 to 595, and 2
    // pixels remain below it.
    const int panelW = kClientW - kRightW - 12;
    const int panelH = kClientH - kScrollH - 2 - 14;
    f.Panel1 = Named(new QFrame(client), "Panel1");
    f.Panel1->setGeometry(kMargin, kMargin, panelW, panelH);
    f.Panel1->setFrameShape(QFrame::Box);
    FillWith(f.Panel1, TWaveData().BackColor);
    f.Im = Named(new TImage(f.Panel1), "Im");
    f.Im->SetBackground(TWaveData().BackColor);  // what the panel behind it shows
    // One pixel inside the panel on every side, so that the image does not cover the panel's box
    // frame.
    f.Im->setGeometry(1, 1, panelW - 2, panelH - 2);
    // Without tracking Qt sends move events only while a button is held, and the pointer could not
    // be followed over the plot.
    f.Im->setMouseTracking(true);
    BuildPlotLines(f);
    // A sibling of Im created after it, so it lies above the image, and its transparent background
    // lets the plot show through. The pointer readout built below relies on the same order.
    f.edScale = DisplayField("edScale", QString(), f.Panel1);
    f.edScale->setGeometry(0, 4, 140, 20);
    f.edScale->setAlignment(Qt::AlignCenter);
    f.edScale->setFrame(false);
    f.edScale->setStyleSheet(QString("background: transparent; color: %1;").arg(Colour(0xFF98FB98)));
    BuildVizirLabel(f);
    BuildCursorLines(f);
    f.SB = Named(new QScrollBar(Qt::Horizontal, client), "SB");
    f.SB->setGeometry(kMargin, panelH + 14, panelW, kScrollH);
    BuildStatPanel(f, client);
}

// The tabs and the channel group keep their designed sizes on a page of their own; the
// page scrolls when the window is smaller than it (a window manager may ignore the
// window's minimum size, and a tiling one always does).
QWidget* BuildRightColumn(TfrmOsc& f, QWidget* client)
{
    f.scRight = Named(new QScrollArea(client), "scRight");
    f.scRight->setFrameShape(QFrame::NoFrame);
    // The page keeps its own size and the area scrolls over it. With true the page would be fitted
    // to the area instead.
    f.scRight->setWidgetResizable(false);
    f.scRight->setGeometry(kClientW - kRightW, 0, kRightW, kClientH);
    auto* page = Named(new QWidget, "RightColumn");
    // The page has no layout to give it a size, so it is set here, before setWidget. The scroll
    // area then takes ownership of the page, which is made without a parent.
    page->resize(kRightW, kClientH);
    f.scRight->setWidget(page);
    return page;
}

void BuildTabs(TfrmOsc& f, QWidget* column)
{
    f.pcMain = Named(new QTabWidget(column), "pcMain");
    f.pcMain->setGeometry(0, 2, kRightW, kTabsH);
    f.tsLink = BuildLinkTab(f);
    f.tsAVH = BuildDeviceTab(f);
    f.tsACH = BuildAchTab(f);
    f.tsDebug = BuildInfoTab(f);
    // The order of these calls fixes the page indices, 0 for the first to 3 for the last. A page
    // inserted between them shifts the indices after it.
    f.pcMain->addTab(f.tsLink, QStringLiteral("Интерфейс"));
    f.pcMain->addTab(f.tsAVH, QStringLiteral("Прибор"));
    f.pcMain->addTab(f.tsACH, QStringLiteral("АЧХ"));
    f.pcMain->addTab(f.tsDebug, QStringLiteral("Инфо"));
    // The readouts change every pass: the pane is not drawn again under them.
    PaintPaneColour(f.pcMain, f.tsDebug);
}

// One column per channel: caption, switch, colour square and reference track bar.
void BuildChannelColumns(TfrmOsc& f, QGridLayout* g)
{
    static const char* const labels[kMaxKan] = {"lbKan1", "lbKan2", "lbKan3", "lbKan4"};
    static const char* const switches[kMaxKan] = {"swKan1", "swKan2", "swKan3", "swKan4"};
    static const char* const squares[kMaxKan] = {"rtKan1", "rtKan2", "rtKan3", "rtKan4"};
    static const char* const bars[kMaxKan] = {"tbRef1", "tbRef2", "tbRef3", "tbRef4"};
    // Indices count from 0 while captions and object names count from 1: channel 0 is "[1]" with
    // lbKan1, swKan1, rtKan1 and tbRef1. Grid column 0 belongs to the common controls, hence 1 +
    // i.
    for (int i = 0; i < kMaxKan; ++i) {
        f.lbKan[i] = Named(new QLabel(QString("[%1]").arg(i + 1), f.pcDSP), labels[i]);
        f.swKan[i] = Named(new QCheckBox(f.pcDSP), switches[i]);
        f.rtKan[i] = Named(new QFrame(f.pcDSP), squares[i]);
        f.rtKan[i]->setFixedSize(14, 14);
        FillWith(f.rtKan[i], f.KanColor[i]);
        f.tbRef[i] = VerticalTrackBar(bars[i], 0, 100, 50, f.pcDSP);
        const int col = 1 + i;
        g->addWidget(f.lbKan[i], 0, col, Qt::AlignHCenter);
        g->addWidget(f.swKan[i], 1, col, Qt::AlignHCenter);
        g->addWidget(f.rtKan[i], 2, col, Qt::AlignHCenter);
        // The bar spans rows 3 and 4. Row 4 is the one that stretches, so the bars take up the
        // spare height of the group.
        g->addWidget(f.tbRef[i], 3, col, 2, 1, Qt::AlignHCenter);
    }
}

void BuildChannels(TfrmOsc& f, QWidget* column)
{
    // The group starts 4 pixels below the tabs, at 2 + 404 + 4 = 410, and is 597 - 410 - 2 = 185
    // high. A change of kTabsH moves and resizes it accordingly.
    const int top = 2 + kTabsH + 4;
    f.pcDSP = Named(new QGroupBox(QStringLiteral("Каналы"), column), "pcDSP");
    f.pcDSP->setGeometry(0, top, kRightW, kClientH - top - 2);
    // Column 0 holds the channel choice in row 0, the start button across rows 1 to 3 and the
    // tools in row 4; columns 1 to 4 hold one channel each. Column 0 alone has a stretch factor,
    // so it takes the spare width.
    auto* g = new QGridLayout(f.pcDSP);
    g->setContentsMargins(6, 4, 6, 6);
    g->setVerticalSpacing(2);
    f.cbKan = Named(new TComboBox(f.pcDSP), "cbKan");
    f.btConn = Named(new QPushButton(QStringLiteral("Старт"), f.pcDSP), "btConn");
    f.btConn->setMinimumHeight(40);
    f.btConn_EffectStart = Named(new TGlowEffect(f.btConn, QColor(0x00, 0xFF, 0x00), &f), "btConn_EffectStart");
    f.btConn_EffectStop = Named(new TGlowEffect(f.btConn, QColor(0xFF, 0x00, 0x00), &f), "btConn_EffectStop");
    auto* pick = new QHBoxLayout;
    pick->addWidget(new QLabel(QStringLiteral("Канал:"), f.pcDSP));
    pick->addWidget(f.cbKan, 1);
    g->addLayout(pick, 0, 0);
    BuildChannelColumns(f, g);
    g->addWidget(f.btConn, 1, 0, 3, 1, Qt::AlignVCenter);
    g->addWidget(BenchToolsRow(f, f.pcDSP), 4, 0, Qt::AlignTop);
    g->setColumnStretch(0, 3);
    g->setRowStretch(4, 1);
}

// A button of one pixel without a caption, in no layout. For btRun, AllEnabled and StopEnabled
// what matters is the clicked signal, which ConnectHandlers ties to a handler.
QPushButton* CommandButton(const char* name, QWidget* parent)
{
    auto* b = Named(new QPushButton(parent), name);
    b->setGeometry(0, 0, 1, 1);
    return b;
}

void BuildTimersAndCommands(TfrmOsc& f, QWidget* client)
{
    f.tmRun = Named(new TTimer(10, false, &f), "tmRun");
    // The run timer paces the sweeps and "Цикл" reports its period: a coarse timer
    // would fire up to 5 % early.
    f.tmRun->setTimerType(Qt::PreciseTimer);
    f.tmMouse = Named(new TTimer(5, false, &f), "tmMouse");
    f.tmFMv = Named(new TTimer(50, true, &f), "tmFMv");
    f.btRun = CommandButton("btRun", client);
    f.AllEnabled = CommandButton("AllEnabled", client);
    f.StopEnabled = CommandButton("StopEnabled", client);
    f.Button1 = CommandButton("Button1", client);
    f.Button2 = CommandButton("Button2", client);
    f.btAddLine = CommandButton("btAddLine", client);
    f.btLoadACH = CommandButton("btLoadACH", client);
}

// Ties a step button to a form method that receives the button and the mouse button pressed. The
// button and the method pointer are captured by value, as the lambda outlives this call; the form
// is the context object, so the connection ends with it.
template <class Handler>
void OnStepDown(TfrmOsc& f, TStepButton* button, Handler handler)
{
    QObject::connect(button, &TStepButton::MouseDown, &f,
                     [&f, button, handler](Qt::MouseButton b) { (f.*handler)(button, b); });
}

} // namespace

// Shared builders of the tabs.
QLineEdit* DisplayField(const char* name, const QString& text, QWidget* parent)
{
    // Read-only stops typing but not setText, so the program can still write the field and the
    // user can select and copy its text.
    auto* field = Named(new QLineEdit(text, parent), name);
    field->setReadOnly(true);
    return field;
}

TStepButton* StepButton(const char* name, QWidget* parent)
{
    auto* b = Named(new TStepButton(QStringLiteral("-\\+"), parent), name);
    b->setFixedWidth(40);
    return b;
}

QCheckBox* Switch(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = Named(new QCheckBox(caption, parent), name);
    // The right-to-left direction puts the box to the right of its caption.
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

TComboBox* Selector(const char* name, const QStringList& items, int index, QWidget* parent)
{
    auto* box = Named(new TComboBox(parent), name);
    box->addItems(items);
    // The index refers to the list, so the items go in first.
    box->SetItemIndex(index);
    return box;
}

QSlider* VerticalTrackBar(const char* name, int min, int max, int value, QWidget* parent)
{
    auto* bar = Named(new QSlider(Qt::Vertical, parent), name);
    // The range goes before the value: a new slider runs from 0 to 99 and would cut a value of 100
    // down to 99.
    bar->setRange(min, max);
    bar->setValue(value);
    // A vertical slider has its minimum at the bottom; inverted, the minimum is at the top and
    // values grow downwards.
    bar->setInvertedAppearance(true);
    return bar;
}

// Creates the controls in the order of their dependence: the client widget, the plot, then the
// column that is the parent of the tabs and the channel group. The glows and tips follow once the
// controls exist. ConnectHandlers has to run after this method, as it uses the pointers set here.
void TfrmOsc::BuildForm()
{
    setObjectName("frmOsc");
    setWindowTitle(QStringLiteral("ОСЦИЛЛОГРАФ"));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    BuildPlot(*this, client);
    QWidget* column = BuildRightColumn(*this, client);
    BuildTabs(*this, column);
    BuildChannels(*this, column);
    BuildTimersAndCommands(*this, client);
    BuildFieldGlows(*this);
    SetFormTips(*this);
    // ---- the smallest window a window manager offers: the column whole in width with
    // its scroll bar, the plot takes what is left
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The 2 is the image's one-pixel inset on both sides and the 12 the two margins beside the
    // panel, as in BuildPlot. The scroll bar's extent is added because a window lower than the
    // page shows one beside the column.
    setMinimumSize(kPlotMinW + 2 + 12 + kRightW + bar, kMinH);
    resize(kClientW, kClientH);
}

// Connects the controls made by BuildForm. As the connections come after the building, the initial
// values set there call no handler. The form is the context object of each connection, and where a
// handler takes its sender, the lambda passes it on.
void TfrmOsc::ConnectHandlers()
{
    connect(btConn, &QPushButton::clicked, this, [this] { btConnClick(btConn); });
    connect(tmRun, &QTimer::timeout, this, [this] { tmRunTimer(); });
    connect(btRun, &QPushButton::clicked, this, [this] { btRunClick(btRun); });
    connect(AllEnabled, &QPushButton::clicked, this, [this] { AllEnabledClick(true); });
    connect(StopEnabled, &QPushButton::clicked, this, [this] { StopEnabledClick(true); });
    OnStepDown(*this, btTime, &TfrmOsc::btTimeMouseDown);
    OnStepDown(*this, btScaleX, &TfrmOsc::btScaleXMouseDown);
    OnStepDown(*this, btYU, &TfrmOsc::btYUMouseDown);
    OnStepDown(*this, btY, &TfrmOsc::btYMouseDown);
    // valueChanged also comes when code moves the bar, not only when the user does, so SBChange
    // runs then too unless the signals are blocked.
    connect(SB, &QScrollBar::valueChanged, this, [this] { SBChange(); });
    // The plot is laid out and drawn again on the screen's new pixels as a resize does;
    // queued, since the news may come while the plot paints.
    connect(Im, &TImage::PixelRatioChanged, this, [this] { FormResize(); }, Qt::QueuedConnection);
    // toggled fires on a change made by code as well, while the clicked used for the push buttons
    // comes from the user or from click().
    connect(cbARU, &QCheckBox::toggled, this, [this] { cbARUSwitch(); });
    connect(cbAuScale, &QCheckBox::toggled, this, [this] { cbAuScaleChange(); });
    // One handler serves all four switches; sw is captured by value, so each connection keeps its
    // own switch.
    for (QCheckBox* sw : swKan)
        connect(sw, &QCheckBox::toggled, this, [this, sw] { swKan1Switch(sw); });
    connect(cbKan, &TComboBox::Change, this, [this] { cbKanChange(); });
    // The handler is not told which bar moved, so a move of any of them runs the same code.
    for (QSlider* bar : tbRef)
        connect(bar, &QSlider::valueChanged, this, [this] { tbRef1Change(); });
    ConnectCursorHandlers();
    ConnectCursors();
    ConnectKeyboard();
    ConnectTypedValues();
    ConnectStatistics();
    // plug-in modules
    connect(cb_dllF, &TComboBox::Change, this, [this] { cb_dllFChange(); });
    connect(cb_dllexF, &TComboBox::Change, this, [this] { cb_dllexFChange(); });
    connect(tmFMv, &QTimer::timeout, this, [this] { tmFMvTimer(); });
    // transducers
    for (TComboBox* box : cbACH)
        connect(box, &TComboBox::Change, this, [this, box] { cbACH1Change(box); });
    connect(swACH, &QCheckBox::toggled, this, [this] { swACHSwitch(); });
    connect(btACH, &QPushButton::clicked, this, [this] { btACHClick(); });
    // Selectors and the trigger
    connect(cbBand, &TComboBox::Change, this, [this] { cbBandChange(); });
    connect(cb_Spec, &TComboBox::Change, this, [this] { cb_SpecChange(); });
    connect(cbMath, &TComboBox::Change, this, [this] { cbMathChange(); });
    connect(cbCont, &QCheckBox::toggled, this, [this] { cbContSwitch(); });
    connect(rgIface, &TRadioGroup::Change, this, [this] { rgIfaceChange(); });
    connect(tbTrig, &QSlider::valueChanged, this, [this] { tbTrigChange(tbTrig); });
    connect(btTrig, &QPushButton::clicked, this, [this] { btTrigClick(); });
    // The signal comes once the new page is current, so the measurements are written with that
    // page already selected.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { WriteMeasurements(*this); });
    connect(swTrig, &QCheckBox::toggled, this, [this] { swTrigChange(); });
    // file buttons
    connect(btSaveSig, &QPushButton::clicked, this, [this] { btSaveSigClick(btSaveSig); });
    connect(btOpenSig, &QPushButton::clicked, this, [this] { btOpenSigClick(btOpenSig); });
    // The picture to the clipboard; a focused text field keeps Ctrl+C for its text.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, [this] { CopyPicture(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this), &QShortcut::activated,
            this, [this] { CopyPicture(2); });
    connect(mnRecent, &QMenu::aboutToShow, this, [this] { mnRecentPopup(); });
    // Qt sends this signal only if the button's context menu policy is CustomContextMenu. The
    // position is in the button's coordinates and popup wants those of the screen, hence
    // mapToGlobal. With no recent files no menu opens.
    connect(btOpenSig, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!RecentFiles.isEmpty()) mnRecent->popup(btOpenSig->mapToGlobal(at));
    });
}
