// TfrmOsc, the main window: its components, named as on the designed form, and its handlers.
//
// This header is the one map of the window. Each handler is defined in the folder of
// its subsystem: app/ (life cycle, settings), instrument/ (session, demo instrument),
// acquisition/ (channel slots, the cycle), controls/ (the handlers of the controls),
// transducers/ (the transducer database and its editor).
// files/ (save and load).
//
// May include: instrument/, wavelib/, plugins/, platform/, the state types of the window's
// tools (controls/Cursors.h, controls/ZoomHistory.h, acquisition/MeasureStats.h) and Qt. The window's folders include
// this header; nothing below them (wavelib/, platform/) ever does.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <memory>

#include "acquisition/MeasureStats.h"
#include "app/OscState.h"
#include "controls/Cursors.h"
#include "controls/ZoomHistory.h"
#include "platform/Dialogs.h"
#include "plugins/ModuleSlot.h"

class QCheckBox;
class QImage;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;
class TComboBox;
class TGlowEffect;
class TImage;
class TLine;
class TRadioGroup;
class TStepButton;
class TTimer;
class TthSave;
class TthOpen;

class TfrmOsc : public QMainWindow, public TOscState {
    Q_OBJECT
public:
    explicit TfrmOsc(QWidget* parent = nullptr);
    ~TfrmOsc() override;

    // ---- the plot
    QFrame* Panel1 = nullptr;
    TImage* Im = nullptr;
    QLabel* LbVizir = nullptr;
    QFrame* Rectangle2 = nullptr;
    QLabel* Text1 = nullptr;
    TLine* LineX = nullptr;
    TLine* LineY = nullptr;
    TLine* LineTrigA = nullptr;
    QLineEdit* edScale = nullptr;
    QScrollBar* SB = nullptr;

    // ---- the right-hand column: the tabs and the channel group, scrolled when the
    // window is smaller than they are
    QScrollArea* scRight = nullptr;

    // ---- the tabs
    QTabWidget* pcMain = nullptr;
    QWidget* tsLink = nullptr;    // "Интерфейс"
    QWidget* tsAVH = nullptr;     // "Прибор"
    QWidget* tsACH = nullptr;     // "АЧХ"
    QWidget* tsDebug = nullptr;   // "Инфо"

    // "Интерфейс": connection and plug-in modules
    TRadioGroup* rgIface = nullptr;
    QLineEdit* edIPadr = nullptr;
    QLineEdit* edUSB = nullptr;
    QLineEdit* edGPIB = nullptr;
    QCheckBox* cbDemo = nullptr;  // "Демо-прибор": Старт runs the demo instrument
    TComboBox* cb_dllF = nullptr;
    TComboBox* cb_dllexF = nullptr;
    TComboBox* cb_dllFname = nullptr;
    TComboBox* cb_dllexFname = nullptr;

    // "Прибор": timebase, horizontal and vertical scales, trigger, modes, files
    QLineEdit* edTime = nullptr;
    TStepButton* btTime = nullptr;
    TGlowEffect* geTime = nullptr;
    QGroupBox* gbX = nullptr;     // "Шкала-X"
    TStepButton* btScaleX = nullptr;
    QLineEdit* edScaleX = nullptr;
    QLineEdit* edSX = nullptr;
    QLineEdit* edSS = nullptr;
    QGroupBox* gbY = nullptr;     // "Шкала-Y"
    QLineEdit* edYU = nullptr;
    TStepButton* btYU = nullptr;
    TGlowEffect* geYU = nullptr;
    QLineEdit* edY = nullptr;
    TStepButton* btY = nullptr;
    TGlowEffect* geY = nullptr;
    QCheckBox* cbARU = nullptr;
    QCheckBox* cbAuScale = nullptr;
    QGroupBox* pcTrig = nullptr;  // "Триггер-А"
    QSlider* tbTrig = nullptr;
    QLabel* lbTrig = nullptr;
    QPushButton* btTrig = nullptr;
    QCheckBox* swTrig = nullptr;
    TComboBox* cbBand = nullptr;
    QCheckBox* cbCont = nullptr;
    QGroupBox* gbRes = nullptr;   // "Результаты измерений"
    TComboBox* cb_Spec = nullptr;
    TComboBox* cbMath = nullptr;
    QCheckBox* swACH = nullptr;
    QLabel* lbACH = nullptr;
    QGroupBox* GroupBox1 = nullptr;  // "Файл"
    QPushButton* btOpenSig = nullptr;
    QPushButton* btSaveSig = nullptr;
    QToolButton* btRecent = nullptr;    // "Недавние": the files opened or saved last
    QMenu* mnRecent = nullptr;          // its menu, also the context menu of btOpenSig
    QProgressBar* pbSL = nullptr;

    // "АЧХ": transducers of the channels
    QGroupBox* gbACH = nullptr;
    std::array<QLabel*, kMaxKan> lbACHn{};   // "[1]" .. "[4]"
    std::array<TComboBox*, kMaxKan> cbACH{};
    TComboBox *&cbACH1 = cbACH[0], *&cbACH2 = cbACH[1], *&cbACH3 = cbACH[2], *&cbACH4 = cbACH[3];
    QPushButton* btACH = nullptr;            // "Задать"
    QLabel* Label9 = nullptr;

    // "Инфо": readouts
    QLabel* LbStat = nullptr;
    QLabel* lbSIG = nullptr;
    QLabel* LbIzm = nullptr;
    QLabel* LbLink = nullptr;
    QLabel* LbSpec = nullptr;
    // "Инфо": automatic measurements of the time records
    QLabel* LbMeas = nullptr;

    // ---- the channel group "Каналы"
    QGroupBox* pcDSP = nullptr;
    TComboBox* cbKan = nullptr;
    std::array<QLabel*, kMaxKan> lbKan{};
    QLabel *&lbKan1 = lbKan[0], *&lbKan2 = lbKan[1], *&lbKan3 = lbKan[2], *&lbKan4 = lbKan[3];
    std::array<QCheckBox*, kMaxKan> swKan{};
    QCheckBox *&swKan1 = swKan[0], *&swKan2 = swKan[1], *&swKan3 = swKan[2], *&swKan4 = swKan[3];
    std::array<QFrame*, kMaxKan> rtKan{};
    QFrame *&rtKan1 = rtKan[0], *&rtKan2 = rtKan[1], *&rtKan3 = rtKan[2], *&rtKan4 = rtKan[3];
    std::array<QSlider*, kMaxKan> tbRef{};
    QSlider *&tbRef1 = tbRef[0], *&tbRef2 = tbRef[1], *&tbRef3 = tbRef[2], *&tbRef4 = tbRef[3];
    QPushButton* btConn = nullptr;
    TGlowEffect* btConn_EffectStart = nullptr;  // green
    TGlowEffect* btConn_EffectStop = nullptr;   // red

    // ---- the bench tools: cursors A and B, statistics, typed values, zoom history
    QPushButton* btCursors = nullptr;     // "Курсоры A/B", in the channel group
    QPushButton* btStat = nullptr;        // "Статистика": the panel under the plot
    TLine* LineCurA = nullptr;
    TLine* LineCurB = nullptr;
    QLabel* LbCursors = nullptr;          // the cursors' readout, over the plot
    QFrame* pnStat = nullptr;             // the statistics panel under the scroll bar
    QLabel* LbStatMeas = nullptr;
    QPushButton* btStatReset = nullptr;   // "Сброс"
    TGlowEffect* geEdTime = nullptr;      // a typed text that is no value
    TGlowEffect* geEdYU = nullptr;
    TCursorPair Cursors;
    TMeasureStats MeasStats;
    TZoomHistory ZoomSteps;

    // ---- timers, dialogs, hidden command buttons
    TTimer* tmRun = nullptr;
    TTimer* tmMouse = nullptr;
    TTimer* tmFMv = nullptr;
    TFileDialog dlgSD;
    TFileDialog dlgOD;
    QPushButton* btRun = nullptr;
    QPushButton* AllEnabled = nullptr;
    QPushButton* StopEnabled = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btAddLine = nullptr;
    QPushButton* btLoadACH = nullptr;

    // ---- life cycle (app/)
    void FormCreate();
    void FormShow();
    void FormResize();
    void FormClose();
    // "OSC.ini" brought up to the window's settings when they changed (safe write): a
    // module that takes the process down after its selection loses the user nothing.
    void KeepSettings();
    void FormDestroy();

    // ---- session and demo instrument (instrument/)
    void btConnClick(QObject* Sender);
    int FileInit(const QString& fileName);
    int DemoInit(const QString& resource);
    int DemoLoadFrame(int frame, int i, const QString& sweep, const QString& range,
                      const QString& folder);
    int DemoLoadFirst(int i, const QString& sweep, const QString& range, const QString& folder);
    QString ResourceString() const;
    // The instrument on the network or bus: its initialisation, the first frame after a
    // timebase change, and its loss mid-run (instrument/RealInstrument.cpp, Session.cpp).
    int InstrumentStart(const QString& resource);
    int InstrumentLoadFirst(int i);
    void InstrumentLost();
    // What the demo and a real instrument do alike once identified: the channels
    // switched as before, the first one on when none is, the timebase applied.
    void ReadyChannels();

    // ---- channel slots and the acquisition cycle (acquisition/)
    void InitSig(int i, int on);
    void tmRunTimer();
    void btRunClick(QObject* Sender);

    // ---- timebase and horizontal scale (controls/)
    void btTimeMouseDown(QObject* Sender, Qt::MouseButton Button);
    void btScaleXMouseDown(QObject* Sender, Qt::MouseButton Button);
    void SBChange();
    // ---- vertical scale
    void btYUMouseDown(QObject* Sender, Qt::MouseButton Button);
    void btYMouseDown(QObject* Sender, Qt::MouseButton Button);
    void cbARUSwitch();
    void cbAuScaleChange();
    // ---- channels and the enabling routines
    void swKan1Switch(QObject* Sender);
    void cbKanChange();
    void tbRef1Change();
    void AllEnabledClick(bool enable);
    void StopEnabledClick(bool idle);

    // ---- the readouts of the "Инфо" tab (acquisition/Readouts.cpp)
    // Appends channel i's blocks to the pass's texts of LbStat and lbSIG.
    void ChannelReadouts(int i, QString& stat, QString& sig);
    void MarkerReadout(int i);
    void SpecMarkerText();

    // ---- the pointer over the plot: the image, its lines and the label (controls/Cursor.cpp)
    // X and Y are in the sender's coordinates; the line and label handlers pass them on
    // to the image's handler in the image's coordinates.
    void ImMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                     float X, float Y);
    void ImMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, float X, float Y);
    void ImMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                   float X, float Y);
    void LineXMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                        float X, float Y);
    void LineXMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, float X, float Y);
    void LineXMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                      float X, float Y);
    void LineYMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                        float X, float Y);
    void LineYMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, float X, float Y);
    void LineYMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                      float X, float Y);
    void LbVizirMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          float X, float Y);
    void LbVizirMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, float X, float Y);
    void LbVizirMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                        float X, float Y);
    void tmMouseTimer();
    void ImDblClick(QObject* Sender);
    // Wheel steps of 120 units: zoom about the pointer; with Shift, scroll.
    void ImMouseWheel(QObject* Sender, Qt::KeyboardModifiers Shift, int WheelDelta, float X,
                      float Y);
    // ---- the bench tools (controls/Cursors.cpp, controls/ZoomHistory.cpp,
    //      acquisition/StatsPanel.cpp)
    void btCursorsClick(bool on);
    void MoveCursor(int which, int column);  // 0 A, 1 B, to a plot column
    void ShowCursors();                      // after every refresh of the plot
    void btStatClick(bool on);
    void btStatResetClick();
    bool ZoomBack();
    bool ZoomForward();
    bool ShowWholeRecord();
    // ---- plug-in modules (plugins/)
    TModuleSlot dllF;     // extended functionality ("*.w5.dll")
    TModuleSlot dllexF;   // additional tasks ("*.w5.ex.dll")
    // Main-window left, top, client width and height at the last docking tick.
    std::array<int, 4> FMvLast{-111, -111, -111, -111};
    void DiscoverModules();
    // Modules that discovery left out, "<file>: <what went wrong>", shown once after the
    // main window is shown.
    QStringList ModuleProblems;
    void ReportModuleProblems();
    void cb_dllFChange();
    void cb_dllexFChange();
    void tmFMvTimer();
    void CloseModules();
    TModuleBounds ModuleBounds(bool clampTop) const;
    // ---- transducers: channel selectors, correction curves, the editor (transducers/)
    void btLoadACHClick();
    void cbACH1Change(QObject* Sender);  // cbACH1 .. cbACH4
    void swACHSwitch();
    void btACHClick();
    bool AfcLoading = false;             // set while btLoadACHClick rebuilds the selectors
    // ---- band, spectrum mode, math, continuous run, interface (controls/Modes.cpp)
    void cbBandChange();
    void cb_SpecChange();
    void cbMathChange();
    void cbContSwitch();
    void rgIfaceChange();
    // ---- trigger (controls/Trigger.cpp)
    void tbTrigChange(QObject* Sender);
    void btTrigClick();
    void swTrigChange();
    // ---- the file buttons and their workers (files/)
    void btSaveSigClick(QObject* Sender);
    void btOpenSigClick(QObject* Sender);
    // The load of the file in dlgOD.FileName, as a confirmed open dialog starts it.
    void StartLoad();
    void StopFileWorkers();
    // ---- the plot as a picture with its legend (files/PictureLegend.cpp); `scale` times
    // the plot's pixels. Ctrl+C copies it to the clipboard, Ctrl+Shift+C at twice the size.
    QImage Picture(int scale) const;
    void CopyPicture(int scale);
    // ---- the recent files (files/RecentFiles.cpp)
    QStringList RecentFiles;
    void RememberFile(const QString& path);
    void mnRecentPopup();
    void OpenRecentFile(const QString& path);
    std::unique_ptr<TthSave> thSave;
    std::unique_ptr<TthOpen> thOpen;

    // True while the acquisition runs (StopEnabled disabled).
    bool Running() const;
    // Binds a record to the plot: the whole image, its marker and drag lines.
    void BindToPlot(TSignal* sig);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();            // app/FormBuild.cpp
    void ConnectHandlers();      // app/FormBuild.cpp
    void ConnectCursorHandlers();  // controls/Cursor.cpp
    void ConnectCursors();         // controls/Cursors.cpp
    void ConnectKeyboard();        // controls/Keyboard.cpp
    void ConnectTypedValues();     // controls/TypedValues.cpp
    void ConnectStatistics();      // acquisition/StatsPanel.cpp
    bool shown_ = false;
};

extern TfrmOsc* frmOsc;
