// The main window's life: creation, first showing, resizing, closing, destruction.
#include "app/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>

#include "app/FormParts.h"
#include "app/ProgramDir.h"
#include "app/Settings.h"
#include "app/Splash.h"
#include "controls/Ladders.h"
#include "files/RecentFiles.h"
#include "files/Workers.h"
#include "platform/ComboBox.h"
#include "platform/GlowEffect.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/SatInt.h"
#include "platform/Timer.h"
#include "transducers/Editor.h"

TfrmOsc* frmOsc = nullptr;

namespace {

const QString kSaveFilter = QStringLiteral(
    "Формат СПО W5 (*.sigs)|*.sigs|Сигналы (разделитель знак =)|*.txt|Параметры (*.prms)|*.prms"
    "|Изображение (*.png)|*.png|Таблица CSV (*.csv)|*.csv");
const QString kOpenFilter = QStringLiteral("Формат СПО W5 (*.sigs)|*.sigs|Параметры (*.prms)|*.prms");
// How often the settings on disk are brought up to the window's.
constexpr int kKeepSettingsMs = 1000;

// Channel 1's record in the display mode that the settings chose, fitted to the plot.
void ShowFirstChannel(TfrmOsc& f)
{
    const bool spectrum = f.SpecMode != 0;
    f.CurList = spectrum ? &f.SigF : &f.SigT;
    f.CurSig = (*f.CurList)[0];
    TSignal* sig = f.CurSig;
    // Binding comes first: the plot height and ScaleX below are taken from the record once it is
    // tied to the image.
    f.BindToPlot(sig);
    const float h = static_cast<float>(PlotHeight(*sig));
    const int ref = f.tbRef1->value();
    if (spectrum) {
        // Decibels per pixel row. With a range of 100 over 500 rows this is 0.2; a reference of 50
        // then puts zero (50 - 40) / 0.2 = 50 rows below the top.
        sig->ScaleY = f.RangeF[0] / h;
        sig->ZeroY = (ref - 40) / sig->ScaleY + sig->Rect.Top;
        sig->EdIzm = QStringLiteral("дБм");
        sig->XStep = static_cast<float>(f.Fs);
        sig->SampleRate = 0;
        f.SigT[0]->Rect = sig->Rect;
    } else {
        // Volts per pixel row, with 8 divisions over the height: 0.02 V a division on 400 rows
        // gives 0.0004. A reference of 50 puts zero at row 200.
        sig->ScaleY = static_cast<float>(f.ScaleV[0] * 8 / h);
        sig->ZeroY = ref * 0.01f * h;
        sig->EdIzm = QStringLiteral("В");
        sig->XStep = 0;
        sig->SampleRate = static_cast<float>(f.Fs);
        f.SigF[0]->Rect = sig->Rect;
    }
    // Points per pixel: 1000 points over 500 pixels give 2. The casts keep the fraction that
    // integer division would lose.
    sig->ScaleX = static_cast<float>(sig->Count) / static_cast<float>(sig->Rect.Right - sig->Rect.Left);
}

void CreateEngine(TfrmOsc& f)
{
    f.WaveData = std::make_unique<TWaveData>();
    TWaveData& e = *f.WaveData;
    e.LabelOffsetX = f.Im->x();
    e.LabelOffsetY = f.Im->y();
    e.MarginBottom = 14;
    e.MarginLeft = 20;
    e.Border = 0;
    e.VizirLabel = f.LbVizir;
    f.edScale->move(f.edScale->x() + e.MarginLeft / 2, f.edScale->y());
}

// The width the right-hand column takes: all of it, with a scroll bar when it is taller
// than the window; in a window too narrow for the column and the plot's least width,
// what the plot leaves, but never less than half the window.
int ColumnWidth(const TfrmOsc& f, int w, int h)
{
    const QSize column = f.scRight->widget()->size();
    const int bar = h < column.height() ? f.scRight->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    return std::min(column.width() + bar, std::max(w - 12 - (kPlotMinW + 2), w / 2));
}

// The statistics panel, while shown, takes its height (and a gap) from the plot.
int StatPanelHeight(const TfrmOsc& f) { return f.pnStat->isHidden() ? 0 : f.pnStat->height() + 2; }

void LayOutPlot(TfrmOsc& f, int w, int h)
{
    const int columnW = ColumnWidth(f, w, h);
    f.Panel1->resize(w - columnW - 12, h - f.SB->height() - 2 - 14 - StatPanelHeight(f));
    f.SB->setGeometry(f.SB->x(), f.Panel1->height() + 14, f.Panel1->width(), f.SB->height());
    f.pnStat->setGeometry(f.SB->x(), f.SB->geometry().bottom() + 3, f.Panel1->width(),
                          f.pnStat->height());
    f.scRight->setGeometry(f.Panel1->width() + 12, 0, columnW, h);
    f.Im->resize(f.Panel1->width() - 2, f.Panel1->height() - 2);
    f.Im->SetBitmapSize(f.Im->width(), f.Im->height());
    const int shift = f.WaveData ? f.WaveData->MarginLeft / 2 : 0;
    f.edScale->move(f.Im->width() / 2 - f.edScale->width() / 2 + shift, f.edScale->y());
}

// Old size over new: 500 to 1000 gives 0.5. An old size of 0 means nothing was fitted yet and
// gives 1, which leaves the scales alone. The new size must not be 0; FormResize checks that.
float SizeRatio(int oldSize, int newSize)
{
    const float k = static_cast<float>(oldSize) / static_cast<float>(newSize);
    return k == 0 ? 1.0f : k;
}

// The same time span and the same relative zero row on the new plot size.
void RefitCurrent(TfrmOsc& f)
{
    const int w = f.Im->width();
    const int h = f.Im->height();
    TSignal* sig = f.CurSig;
    const float kx = SizeRatio(f.OldImgW, w);
    const float ky = SizeRatio(f.OldImgH, h);
    // Doubling the width halves the points per pixel, so the same span stays visible. ZeroY is a
    // row and is divided instead: row 100 of 400 becomes row 200 of 800.
    sig->ScaleX *= kx;
    sig->ScaleY *= ky;
    if (sig->ZeroY != kZeroYCentre) sig->ZeroY /= ky;  // the centre code is no row
    f.BindToPlot(sig);
    f.LineTrigA->SetLeft(sig->Rect.Left);
    f.LineTrigA->SetWidth(sig->Rect.Right - sig->Rect.Left);
    f.btScaleXMouseDown(nullptr, Qt::MiddleButton);
    // Stored last, since the ratios above need the previous size.
    f.OldImgW = w;
    f.OldImgH = h;
}

} // namespace

TfrmOsc::TfrmOsc(QWidget* parent)
    : QMainWindow(parent), dlgSD(true, kSaveFilter, "*.sigs"), dlgOD(false, kOpenFilter, "*.sigs")
{
    BuildForm();
    ConnectHandlers();
    // A failing query waits out a third of the run timer's current interval.
    Drv.RunInterval = [this] { return tmRun->Interval(); };
    FormCreate();
}

TfrmOsc::~TfrmOsc()
{
    // Runs while the child controls still exist; the base class deletes them only after this body,
    // and SaveSettings is handed the form.
    FormDestroy();
    if (frmOsc == this) frmOsc = nullptr;
}

void TfrmOsc::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window reappears. A second FormShow would reload the
    // settings and replace the engine.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmOsc::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmOsc::closeEvent(QCloseEvent* event)
{
    // The editor is settled first: once the program ends no window may refuse to close,
    // or the process would stay without one.
    if (frmACH && !frmACH->CloseForExit()) {
        event->ignore();
        return;
    }
    delete frmACH;
    FormClose();
    event->accept();
}

void TfrmOsc::BindToPlot(TSignal* sig)
{
    // Needs WaveData, so it may be called only between CreateEngine and FormDestroy.
    WaveData->SetCanvas(sig, 0, 0, Im->width(), Im->height(), Im, LineX, LineY);
}

void TfrmOsc::FormCreate()
{
    setWindowTitle(QStringLiteral("ОСЦИЛЛОГРАФ (ДЕМО-версия)"));
    Button2->hide();
    LbSpec->setText(QStringLiteral("ПАРАМЕТРЫ:\n"));
    for (QWidget* w : std::initializer_list<QWidget*>{btLoadACH, btRun, AllEnabled, StopEnabled,
                                                       cb_dllFname, cb_dllexFname, pbSL})
        w->hide();
    for (QFrame* square : rtKan) square->hide();
    for (QCheckBox* sw : swKan) sw->setEnabled(false);
    AllEnabledClick(false);
    cb_Spec->SetItemIndex(-1);
    SpecMode = 0;
    // Called directly, because the box has not been toggled and no signal would apply its state.
    cbARUSwitch();
    DiscoverModules();
}

void TfrmOsc::FormShow()
{
    btAddLine->hide();
    Button1->hide();
    btLoadACHClick();
    LoadSettings(*this, ConfigDir + kSettingsFile, this, true);
    RecentFiles = ReadRecentFiles(ConfigDir + kSettingsFile);
    CreateEngine(*this);
    for (int i = 0; i < kMaxKan; ++i) KanOn[i] = swKan[i]->isChecked() ? 1 : 0;
    Fs = 1000 / SweepSeconds(edTime->text());
    nPoints = 1000;
    InitSig(0, 1);
    ShowFirstChannel(*this);
    FormResize();
    pcMain->setCurrentWidget(tsLink);
    AllEnabledClick(false);
    gbACH->setEnabled(true);
    StopEnabledClick(true);
    btConn_EffectStart->SetEnabled(true);
    btConn_EffectStop->SetEnabled(false);
    auto* keep = new QTimer(this);
    connect(keep, &QTimer::timeout, this, &TfrmOsc::KeepSettings);
    keep->start(kKeepSettingsMs);
    QTimer::singleShot(0, this, &TfrmOsc::ReportModuleProblems);
}

void TfrmOsc::KeepSettings()
{
    if (WaveData) SaveSettingsIfChanged(*this, ConfigDir + kSettingsFile, this);
}

void TfrmOsc::FormResize()
{
    const int w = width();
    const int h = height();
    if (w == 0 || h == 0) return;
    LayOutPlot(*this, w, h);
    // Without an image there is nothing to fit the record to; the old size is kept,
    // so that the next real size rescales from it.
    if (CurSig && Im->width() > 0 && Im->height() > 0) RefitCurrent(*this);
}

void TfrmOsc::FormClose()
{
    CloseModules();
    if (FormZ) FormZ->close();
}

void TfrmOsc::FormDestroy()
{
    StopFileWorkers();
    for (int i = 0; i < nKan; ++i) AfcCurve[i].clear();
    CurSig = nullptr;
    CurList = nullptr;
    SigT.fill(nullptr);
    SigF.fill(nullptr);
    MemT.fill(nullptr);
    MemF.fill(nullptr);
    SigFFT = nullptr;
    if (WaveData) WaveData->HannWindow(nullptr, nullptr, 0);  // the window table goes too
    WaveData.reset();
    // At shutdown a failure shows nothing: the old file stays whole.
    SaveSettings(*this, ConfigDir + kSettingsFile, this);
    WriteRecentFiles(ConfigDir + kSettingsFile, RecentFiles);
}
