// The load job: a parameter file's settings, or a signal set's settings and channel
// records, brought into the window for viewing without an instrument.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <cmath>

#include "app/MainWindow.h"
#include "app/Settings.h"
#include "controls/Ladders.h"
#include "files/JobSteps.h"
#include "files/SetFile.h"
#include "files/SetFiles.h"
#include "files/Workers.h"
#include "platform/ComboBox.h"
#include "platform/Formats.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/Synchronize.h"

namespace {

struct TLoadJob {
    TfrmOsc& f;
    QString path;
    QString ext;
    TFileKind kind = TFileKind::Text;
};

void ReportForeign(const QString& path, const QStringList& files)
{
    dialogs::ShowError(path + QStringLiteral("\nФайлы каналов не относятся к этому набору:\n") +
                           files.join('\n'),
                       QStringLiteral("ОШИБКА ЧТЕНИЯ"), true);
}

void LoadSettingsPart(TLoadJob& job, const QByteArray& bytes)
{
    ResetProgress(job.f, job.kind == TFileKind::Set ? 4 : 2, true);
    SetCaption(job.f, QStringLiteral("Настройки. Чтение из файла..."));
    ProgressStep(job.f);
    Synchronize([&] { LoadSettingsFrom(job.f, bytes, nullptr, false); });
    ProgressStep(job.f);
}

// A parameter file carries no sampling rate: the selected channel's records supply one.
void SettleSampleRate(TfrmOsc& f)
{
    if (f.SelKan < 0 || !f.SigT[f.SelKan] || !f.SigF[f.SelKan]) return;
    TSignal& t = *f.SigT[f.SelKan];
    TSignal& s = *f.SigF[f.SelKan];
    if (f.Fs == 0) f.Fs = t.SampleRate > 0 ? t.SampleRate : s.SampleRate > 0 ? s.SampleRate : 10000;
    if (t.SampleRate == 0 && s.SampleRate == 0) (f.SpecMode == 1 ? s : t).SampleRate = static_cast<float>(f.Fs);
}

// The x step of the instrument's spectrum from the field edSX: "number unit".
double SpectrumStep(const QString& text)
{
    const qsizetype space = text.indexOf(' ');
    const QString number = space < 0 ? text : text.left(space);
    const QString unit = space < 0 ? QString() : text.mid(space);
    double scale = 1e9;
    if (unit == QStringLiteral(" Гц"))
        scale = 1;
    else if (unit == QStringLiteral(" кГц"))
        scale = 1e3;
    else if (unit == QStringLiteral(" МГц"))
        scale = 1e6;
    double value = 0;
    try {
        value = TextToFloat(number, 0);
    } catch (const EConvertError&) {
        value = 0;  // a field that holds no number gives no step
    }
    return value * scale;
}

void FitToPlot(TfrmOsc& f, int i, TSignal* sig, int w, int h)
{
    f.WaveData->SetCanvas(sig, 0, 0, w, h, f.Im, f.LineX, f.LineY);
    const int width = sig->Rect.Right - sig->Rect.Left;
    sig->ScaleX = width > 0 ? static_cast<float>(sig->Count) / static_cast<float>(width) : 1.0f;
    sig->Color = f.KanColor[i];
}

// The new records take the axes of the display mode (user-interface thread).
void AdoptRecords(TfrmOsc& f, int i, TSignal* spectrum, TSignal* time)
{
    f.SigF[i] = spectrum;
    f.SigT[i] = time;
    const int w = f.Im->width();
    const int h = f.Im->height();
    FitToPlot(f, i, spectrum, w, h);
    FitToPlot(f, i, time, w, h);
    // The record length follows the file, so that rebuilding the slot keeps every sample.
    f.nPoints = time->Count;
    // A spectrum file keeps its bins' spacing and origin; the rate is the one whose
    // transform gives its bins, half the transform's length.
    const bool bins = spectrum->SampleRate == 0 && spectrum->XStep != 0;
    if (bins && f.SpecMode != 0) {
        f.Fs = double(spectrum->XStep) * 2.0 * spectrum->Count;
        return;
    }
    if (spectrum->SampleRate == 0) spectrum->SampleRate = static_cast<float>(spectrum->XOrigin);
    f.Fs = spectrum->SampleRate;
    if (f.SpecMode == 0) {
        time->SampleRate = static_cast<float>(f.Fs);
        time->XStep = 0;
    } else {
        if (f.SpecMode == 1) time->XStep = static_cast<float>(SpectrumStep(f.edSX->text()));
        time->SampleRate = 0;
    }
    spectrum->XOrigin = 0;
    time->XOrigin = 0;
}

// The switch follows the channel's flag; a switch already on re-runs its handler.
void AlignSwitch(TfrmOsc& f, int i)
{
    QCheckBox* sw = f.swKan[i];
    if (sw->isChecked() == (f.KanOn[i] != 0))
        f.swKan1Switch(sw);
    else
        sw->setChecked(f.KanOn[i] != 0);
}

// As the demo instrument's frames: a rate outside these gives scale texts that mean
// nothing (and times of zero or without end).
constexpr double kMinRate = 1.0;
constexpr double kMaxRate = 1e13;

// The rate the window takes from the record (AdoptRecords): a spectrum that keeps its
// bins' spacing stands for the transform of twice its bins.
double AxisRate(const TSignal& sig)
{
    if (sig.SampleRate == 0 && sig.XStep > 0) return double(sig.XStep) * 2.0 * sig.Count;
    return sig.SampleRate != 0 ? sig.SampleRate : sig.XOrigin;
}

bool ShowableAxis(const TSignal& sig)
{
    const double rate = AxisRate(sig);
    return rate >= kMinRate && rate <= kMaxRate && std::isfinite(sig.XStep) && sig.XStep >= 0 &&
           sig.XStep <= kMaxRate;
}

void ReportAxis(const QString& file, const TSignal& sig)
{
    dialogs::ShowError(file + QStringLiteral("\nЧастота дискретизации вне допустимых пределов: ") +
                           QString::number(AxisRate(sig), 'g', 6),
                       QStringLiteral("ОШИБКА ЧТЕНИЯ"), true);
}

// Releases the samples of records that are done with: the engine keeps the records.
void Release(TfrmOsc& f, std::initializer_list<TSignal*> records)
{
    for (TSignal* sig : records) f.WaveData->SetLength(sig, 0);
}

// Reads the channel file twice, for the spectrum and the time record. A file in a wrong
// format has shown its message; so has one whose rate the window cannot show. The records
// of a file that was not read keep no samples.
bool ReadChannel(TfrmOsc& f, const QString& file, TCompSignal& spectrum, TCompSignal& time)
{
    spectrum = f.WaveData->AddCompSignal(0);
    time = f.WaveData->AddCompSignal(0);
    bool read = ReadSig(*f.WaveData, file, spectrum) == 0 && ReadSig(*f.WaveData, file, time) == 0;
    if (read && !ShowableAxis(*time.Re)) {
        ReportAxis(file, *time.Re);
        read = false;
    }
    if (!read) Release(f, {spectrum.Re, spectrum.Im, time.Re, time.Im});
    return read;
}

void SwitchOff(TfrmOsc& f, int i)
{
    Synchronize([&] {
        f.KanOn[i] = 0;
        f.InitSig(i, 0);
        if (f.swKan[i]->isChecked())
            f.swKan[i]->setChecked(false);
        else
            f.swKan1Switch(f.swKan[i]);
    });
}

void LoadChannel(TLoadJob& job, int i)
{
    TfrmOsc& f = job.f;
    const QString file = ChannelFileName(job.path, i, job.ext);
    bool on = false;
    Synchronize([&] { on = f.KanOn[i] != 0; });
    if (!QFile::exists(file) || !on) {
        SwitchOff(f, i);
        return;
    }
    SetCaption(f, ChannelCaption(i, true));
    bool slot = false;
    Synchronize([&] {
        f.Rescale = true;
        f.InitSig(i, f.KanOn[i]);
        slot = f.SigT[i] && f.SigF[i];
        // The file's records take the channel's place: the ones there now keep no
        // samples, so that every load costs what one does.
        if (slot) Release(f, {f.SigT[i], f.SigF[i]});
    });
    if (!slot) return;
    TCompSignal spectrum, time;
    // A channel file that cannot be read switches its channel off, as a missing one does:
    // the set's caption must not stand over another signal's trace.
    if (!ReadChannel(f, file, spectrum, time)) {
        SwitchOff(f, i);
        return;
    }
    Synchronize([&] {
        AdoptRecords(f, i, spectrum.Re, time.Re);
        AlignSwitch(f, i);
        f.pcDSP->repaint();
    });
}

void LoadSet(TLoadJob& job)
{
    TfrmOsc& f = job.f;
    Synchronize([&] {
        f.cbKan->clear();
        f.SelKan = -1;
    });
    for (int i = 0; i < f.nKan; ++i) {
        ProgressStep(f);
        LoadChannel(job, i);
    }
}

void LoadByKind(TLoadJob& job)
{
    if (job.kind != TFileKind::Set && job.kind != TFileKind::Parameters) return;
    const std::optional<QByteArray> bytes = ReadSettingsFile(job.path);
    if (!bytes) return;
    if (job.kind == TFileKind::Set) {
        const QStringList foreign = SettleSet(job.path, job.ext, *bytes);
        if (!foreign.isEmpty()) {
            ReportForeign(job.path, foreign);
            return;
        }
    }
    Synchronize([&] {
        job.f.FileInit(job.path);
        job.f.RememberFile(job.path);
    });
    LoadSettingsPart(job, *bytes);
    if (job.kind == TFileKind::Parameters) {
        Synchronize([&] { SettleSampleRate(job.f); });
        ProgressToMaximum(job.f);
    } else {
        LoadSet(job);
    }
}

} // namespace

void RunLoadJob(TfrmOsc& f)
{
    TLoadJob job{f, BeginJob(f, f.dlgOD), QString()};
    job.ext = ExtensionOf(job.path);
    job.kind = FileKindOf(job.path);
    try {
        LoadByKind(job);
    } catch (...) {
        // the window comes back to its idle state whatever failed
    }
    EndJob(f, true);
}
