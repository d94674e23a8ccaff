/*
 * Carries a file job's effects on the window from the worker to the user-interface thread.
 * BeginJob locks the controls and hands back the path, the progress helpers move the bar while the
 * job runs, and EndJob unlocks the window. The pauses lie outside the Synchronize calls, so they
 * hold up the worker and not the window.
 */
#include "files/JobSteps.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <thread>

#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/GlowEffect.h"
#include "platform/StepButton.h"
#include "platform/Synchronize.h"

namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void RepaintChannelControls(TfrmOsc& f)
{
    // repaint() draws at once, where update() would only queue the drawing; call this inside
    // Synchronize.
    f.pbSL->repaint();
    f.GroupBox1->repaint();
    f.pcDSP->repaint();
}

} // namespace

TFileKind FileKindOf(const QString& path)
{
    const QString ext = ExtensionOf(path);
    const auto is = [&](const QString& e) { return ext.compare(e, Qt::CaseInsensitive) == 0; };
    if (is(kSigsExt)) return TFileKind::Set;
    if (is(kPrmsExt)) return TFileKind::Parameters;
    if (is(kPngExt)) return TFileKind::Picture;
    if (is(kCsvExt)) return TFileKind::Table;
    // An extension that matches none of the four counts as text.
    return TFileKind::Text;
}

QString BeginJob(TfrmOsc& f, const TFileDialog& dialog, std::optional<TEnabledFlags>* found)
{
    QString path;
    Synchronize([&] {
        path = dialog.FileName;
        // The flags are taken before the controls are locked, or Restore would bring back the
        // locked state.
        if (found) found->emplace(f);
        f.AllEnabledClick(false);
        f.btConn->setEnabled(false);
        f.cb_dllF->setEnabled(false);
        f.cb_dllexF->setEnabled(false);
    });
    return path;
}

void SetCaption(TfrmOsc& f, const QString& caption)
{
    Synchronize([&] { f.GroupBox1->setTitle(caption); });
}

QString ChannelCaption(int i, bool load)
{
    return QStringLiteral("Канал ") + QString::number(i + 1) +
           (load ? QStringLiteral(". Чтение из файла...") : QStringLiteral(". Запись в файл..."));
}

void ResetProgress(TfrmOsc& f, int maximum, bool visible)
{
    Synchronize([&] {
        f.pbSL->setRange(0, maximum);
        // setRange keeps an old value that still fits the new range, so the bar is set back
        // explicitly.
        f.pbSL->setValue(0);
        f.pbSL->setVisible(visible);
    });
}

void ProgressStep(TfrmOsc& f)
{
    Synchronize([&] {
        // QProgressBar ignores a value outside its range: with a maximum of 4, a fifth step leaves
        // the bar at 4.
        f.pbSL->setValue(f.pbSL->value() + 1);
        RepaintChannelControls(f);
    });
    Pause(50);
}

void SetProgress(TfrmOsc& f, int value)
{
    Synchronize([&] {
        f.pbSL->setValue(value);
        f.pbSL->repaint();
    });
}

void ProgressToMaximum(TfrmOsc& f, bool hide)
{
    Synchronize([&] {
        f.pbSL->setValue(f.pbSL->maximum());
        if (hide) f.pbSL->hide();
    });
}

// Must also be reached when a job fails, or the controls stay locked; RunLoadJob calls it after
// catching every exception.
void EndJob(TfrmOsc& f, bool load, const TEnabledFlags* found)
{
    Synchronize([&] {
        if (load) f.Rescale = true;
        f.pbSL->setValue(f.pbSL->maximum());
        f.pbSL->repaint();
    });
    Pause(150);
    Synchronize([&] {
        f.pbSL->hide();
        f.GroupBox1->setTitle(QStringLiteral("Файл"));
        // Restored first, so that the calls below have the last word: btConn and both combo boxes
        // end up enabled whatever the saved flags say.
        if (found) found->Restore();
        f.StopEnabledClick(true);
        f.btConn->setEnabled(true);
        f.btConn_EffectStart->SetEnabled(true);
        f.btConn_EffectStop->SetEnabled(false);
        f.cb_dllF->setEnabled(true);
        f.cb_dllexF->setEnabled(true);
        if (load) {
            for (QWidget* w : std::initializer_list<QWidget*>{f.cbAuScale, f.cbKan, f.btScaleX})
                w->setEnabled(true);
            f.FirstInit = true;
        }
        f.repaint();
    });
}
