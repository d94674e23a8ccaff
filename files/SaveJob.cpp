// The save job: settings into a parameter file or a set's main file, the channel
// records into signal files, text signals or a table, or the plot into a picture.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QLineEdit>
#include <array>

#include "app/MainWindow.h"
#include "app/Settings.h"
#include "files/CsvTable.h"
#include "files/JobSteps.h"
#include "files/PlotPicture.h"
#include "files/SetFiles.h"
#include "files/TextSignal.h"
#include "files/Workers.h"
#include "platform/Dialogs.h"
#include "platform/Image.h"
#include "platform/Synchronize.h"

namespace {

// The bar of a text signal moves every 100 samples; the window repaints it at most
// once a frame, so that a long record is not held up by the user-interface thread.
constexpr int kRepaintMs = 16;

struct TSaveJob {
    TfrmOsc& f;
    QString path;
    QString ext;
    bool onlySelected = false;
    std::array<uint8_t, kMaxKan> kanOn{};
    QStringList unwritten;  // files the job could not write
    TFileKind kind = TFileKind::Text;
};

// A save that wrote nothing must not look like one that succeeded.
void ReportUnwritten(const TSaveJob& job)
{
    if (job.unwritten.isEmpty()) return;
    dialogs::ShowError(QStringLiteral("Не удалось записать файл:\n") + job.unwritten.join('\n'),
                       QStringLiteral("ОШИБКА ЗАПИСИ"));
}

// In "FFT-осциллограф" the instrument delivers the selected channel only.
void KeepSelectedChannel(TSaveJob& job)
{
    Synchronize([&] {
        TfrmOsc& f = job.f;
        job.onlySelected = f.SpecMode == 1;
        std::copy_n(f.KanOn, kMaxKan, job.kanOn.begin());
        if (!job.onlySelected) return;
        for (int i = 0; i < f.nKan; ++i)
            if (i != f.SelKan) f.KanOn[i] = 0;
    });
}

void RestoreChannels(TSaveJob& job)
{
    if (!job.onlySelected) return;
    Synchronize([&] { std::copy(job.kanOn.begin(), job.kanOn.end(), job.f.KanOn); });
}

void SettingsCaption(TSaveJob& job, int steps)
{
    SetCaption(job.f, QStringLiteral("Настройки. Запись в файл..."));
    ResetProgress(job.f, steps, true);
    ProgressStep(job.f);
}

void SaveParameterFile(TSaveJob& job)
{
    SettingsCaption(job, 3);
    bool saved = false;
    Synchronize([&] { saved = SaveSettings(job.f, job.path, &job.f); });
    if (!saved) job.unwritten << job.path;
    ProgressStep(job.f);
    ProgressToMaximum(job.f, true);
}

// The channel's record to save, or null when the channel is off.
TSignal* ChannelRecord(TfrmOsc& f, int i, bool spectrum)
{
    TSignal* sig = nullptr;
    Synchronize([&] {
        if (f.KanOn[i]) sig = spectrum ? f.SigF[i] : f.SigT[i];
    });
    return sig;
}

// A spectrum goes to the file as one, with its bin spacing. Another record without a
// sampling rate is written with the window's one, and with the spectrum record's rate
// (after that assignment) as its origin. The record on screen keeps its own axis: only
// the file gets the substitutes.
TSignal AxisForFile(TfrmOsc& f, int i, const TSignal& sig)
{
    TSignal out = sig;
    if (out.SampleRate != 0 || out.XStep != 0) return out;
    Synchronize([&] {
        out.SampleRate = static_cast<float>(f.Fs);
        out.XOrigin = f.SigF[i] == &sig ? out.SampleRate : f.SigF[i]->SampleRate;
    });
    return out;
}

// The channel files first, then the main file, which makes them the set (files/SetFiles.h).
void SaveSignalSet(TSaveJob& job)
{
    TfrmOsc& f = job.f;
    SettingsCaption(job, 4);
    int mode = 0;
    Synchronize([&] { mode = f.SpecMode; });
    std::vector<TSignal> records;
    records.reserve(size_t(f.nKan));
    std::vector<TSetChannel> channels;
    for (int i = 0; i < f.nKan; ++i)
        if (TSignal* sig = ChannelRecord(f, i, mode == 2)) {
            records.push_back(AxisForFile(f, i, *sig));
            channels.push_back({i, TCompSignal{&records.back(), nullptr}});
        }
    auto settings = [&](TIniFile& ini) {
        Synchronize([&] { WriteSettings(f, ini, &f); });
        return true;
    };
    auto before = [&](int i) {
        ProgressStep(f);
        SetCaption(f, ChannelCaption(i, false));
    };
    job.unwritten << SaveSet(*f.WaveData, job.path, job.ext, channels, settings, before);
}

void SaveTextFiles(TSaveJob& job)
{
    TfrmOsc& f = job.f;
    int mode = 0;
    QString sweep;
    Synchronize([&] {
        mode = f.SpecMode;
        sweep = f.edTime->text();
    });
    for (int i = 0; i < f.nKan; ++i) {
        TSignal* sig = ChannelRecord(f, i, mode != 0);
        if (!sig) continue;
        SetCaption(f, ChannelCaption(i, false));
        ResetProgress(f, sig->Count / 100, true);
        QElapsedTimer shown;
        shown.start();
        auto progress = [&](int j) {
            if (shown.elapsed() < kRepaintMs && j != sig->Count / 100) return;
            SetProgress(f, j);
            shown.restart();
        };
        const QString name = ChannelFileName(job.path, i, job.ext);
        if (!WriteTextSignal(name, TextSectionName(i, *sig, sweep), *sig, progress)) job.unwritten << name;
    }
}

// One table of every enabled channel, in the records that a text signal would hold.
void SaveCsvTable(TSaveJob& job)
{
    TfrmOsc& f = job.f;
    std::vector<TCsvChannel> channels;
    Synchronize([&] {
        for (int i = 0; i < f.nKan; ++i)
            if (f.KanOn[i]) channels.push_back({i, f.SpecMode != 0 ? f.SigF[i] : f.SigT[i]});
    });
    if (channels.empty()) return;  // as with text signals: no channel, no file
    SetCaption(f, QStringLiteral("Таблица. Запись в файл..."));
    ResetProgress(f, 100, true);
    QElapsedTimer shown;
    shown.start();
    auto progress = [&](int percent) {
        if (shown.elapsed() < kRepaintMs && percent != 100) return;
        SetProgress(f, percent);
        shown.restart();
    };
    if (!WriteCsvTable(job.path, channels, progress)) job.unwritten << job.path;
}

void SavePicture(TSaveJob& job)
{
    TfrmOsc& f = job.f;
    SetCaption(f, QStringLiteral("Изображение. Запись в файл..."));
    ResetProgress(f, 2, true);
    ProgressStep(f);
    QImage plot;
    TPictureLegend legend;
    uint32_t background = 0;
    double ratio = 1;
    Synchronize([&] {
        plot = f.Im->Bitmap().copy();
        ratio = f.Im->PixelRatio();
        legend = LegendOf(f);
        if (f.WaveData) background = f.WaveData->BackColor;
    });
    const QImage picture = PlotPicture(plot, legend, background, PictureScale(job.path), ratio);
    if (!SavePlotPicture(job.path, picture)) job.unwritten << job.path;
    ProgressStep(f);
}

void SaveByKind(TSaveJob& job)
{
    switch (job.kind) {
    case TFileKind::Parameters: SaveParameterFile(job); break;
    case TFileKind::Set: SaveSignalSet(job); break;
    case TFileKind::Picture: SavePicture(job); break;
    case TFileKind::Table: SaveCsvTable(job); break;
    case TFileKind::Text: SaveTextFiles(job); break;
    }
}

} // namespace

void RunSaveJob(TfrmOsc& f)
{
    std::optional<TEnabledFlags> found;  // a save gives the controls back as they were
    TSaveJob job{f, BeginJob(f, f.dlgSD, &found), QString(), false, {}, {}};
    job.ext = ExtensionOf(job.path);
    job.kind = FileKindOf(job.path);
    KeepSelectedChannel(job);
    try {
        SaveByKind(job);
    } catch (...) {
        // the window comes back to its idle state whatever failed
    }
    RestoreChannels(job);
    const bool listed = job.kind == TFileKind::Set || job.kind == TFileKind::Parameters;
    if (listed && job.unwritten.isEmpty()) Synchronize([&] { f.RememberFile(job.path); });
    EndJob(f, false, found ? &*found : nullptr);
    ReportUnwritten(job);
}
