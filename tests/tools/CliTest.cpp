// w5-cli on signal sets that the window saved, against what the window shows for the
// same records; run as a program with no display.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "acquisition/Processing.h"
#include "dsp/Measurements.h"
#include "platform/ComboBox.h"
#include "tests/files/Jobs.h"

namespace {

// Runs w5-cli as a separate process and holds its exit status and text against values taken from a
// window in the test's own process. TSavedSet makes one pass on the demo data and saves it; the
// tests hand its paths to Cli() and compare the TRun that comes back. Status 0 means done, 2 that
// the arguments were refused, 1 that a file could not be read or written. The set's folder is
// deleted with the TSavedSet, so the object must outlive the runs that read it.
struct TRun {
    // Stays -1 when the program did not start, crashed or ran out of time, so it cannot be taken
    // for one of the expected statuses 0, 1 and 2.
    int Status = -1;
    QString Out, Err;
};

// As from a shell on a machine without a display.
TRun Cli(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value such as "offscreen" inherited from the test run would hide
    // that the program needs a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(W5_CLI), args);
    // waitForFinished() is also false when the program could not be started; the output is dropped
    // then and the default TRun is returned.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Two channels of the demo instrument after a pass, saved as a set by the save job.
struct TSavedSet {
    // Declared before path, whose initializer uses it: members are initialized in the order of
    // declaration.
    QTemporaryDir dir;
    QString path = dir.filePath("run.sigs");
    std::vector<float> samples[2];
    float rate = 0;

    explicit TSavedSet(WindowFixture& w)
    {
        Start(w, true);
        w->btRunClick(nullptr);
        // EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(Save(w, path));
        // Copies, so the expected values hold even after a test overwrites the window's own
        // buffers, as the spectrum test does.
        for (int i = 0; i < 2; ++i) samples[i] = Samples(w->SigT[i]);
        rate = w->SigT[0]->SampleRate;
    }
    // Counts from 0 as the file names do, while the program counts from 1: Channel(1) is
    // run_ch1.sigs, which is printed as [2].
    QString Channel(int i) const { return dir.filePath(QStringLiteral("run_ch%1.sigs").arg(i)); }
};

// Empty parts are dropped, so the newline at the end of the text adds no row; blank lines go
// unnoticed as well.
QStringList Lines(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

QStringList Fields(const QString& line) { return line.split(','); }

// Every row must have the given column. strtof goes straight to float, without the second rounding
// that a detour through double could add, so the results can be compared exactly.
std::vector<float> Column(const QStringList& rows, int column)
{
    std::vector<float> values;
    for (const QString& row : rows) values.push_back(std::strtof(Fields(row)[column].toUtf8().constData(), nullptr));
    return values;
}

// A file that cannot be opened gives an empty string, which the callers meet as a missing header
// or a wrong text.
QString Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(Cli, InfoNamesEachSavedChannelsHeader)
{
    WindowFixture w(WithDemoData);
    TSavedSet set(w);
    // One text serves both channels, which relies on their having the same length and rate. The
    // cast makes the division for the duration run in double; size_t by float would run in float.
    const QString line = QStringLiteral(": отсчётов %1, частота ").arg(set.samples[0].size()) +
                         FormatWithPrefix(set.rate, 6, true) + QStringLiteral("Гц, единица В, формат 1 x FLOAT32, длительность ") +
                         FormatWithPrefix(double(set.samples[0].size()) / set.rate, 6, true) + "с";
    const TRun run = Cli({"info", set.path});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(Lines(run.Out), QStringList({"Набор сигналов: " + set.path, "Каналов: 2",
                                           "[1] run_ch0.sigs" + line, "[2] run_ch1.sigs" + line}));

    // A channel file given alone keeps the number [2]: the number belongs to the channel and is
    // not its place in the printout.
    const TRun one = Cli({"info", set.Channel(1)});
    EXPECT_EQ(one.Status, 0) << one.Err.toStdString();
    EXPECT_EQ(Lines(one.Out), QStringList({"Файл сигнала: " + set.Channel(1), "[2] run_ch1.sigs" + line}));
}

TEST(Cli, MeasureWritesTheLinesOfTheWindowsPanel)
{
    QString shown;
    QTemporaryDir keep;
    QString path;
    {
        WindowFixture saver(WithDemoData);
        TSavedSet set(saver);
        // The files must leave the set's folder, which is deleted at the end of this block. The
        // channel files keep their names beside the set, because the reader looks for them under
        // the set's own name.
        ASSERT_TRUE(QFile::copy(set.path, path = keep.filePath("run.sigs")));
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(QFile::copy(set.Channel(i), keep.filePath(QStringLiteral("run_ch%1.sigs").arg(i))));
    }
    // A second window opens the files, so the panel shows what was read from disk, as the program
    // does, and not what the first window held in memory.
    WindowFixture w(WithDemoData);
    w->pcMain->setCurrentWidget(w->tsDebug);  // the panel is written while its tab is shown
    ASSERT_TRUE(Open(w, path));
    // Opening finishes later than the call; until the selected channel is current and Rescale is
    // cleared, the panel may hold older text.
    ASSERT_TRUE(WaitFor([&] { return w->CurSig == w->SigT[w->SelKan] && !w->Rescale; }));
    shown = w->LbMeas->text();
    ASSERT_TRUE(shown.startsWith(QStringLiteral("ИЗМЕРЕНИЯ:\n")));
    ASSERT_EQ(Lines(shown).size(), 4) << shown.toStdString();

    const TRun run = Cli({"measure", path});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // Only the heading with its newline is cut off; the rest must agree to the character, the
    // final newline included.
    EXPECT_EQ(run.Out, shown.mid(QStringLiteral("ИЗМЕРЕНИЯ:\n").size()));

    const TRun json = Cli({"measure", path, "--channel=2", "--json"});
    EXPECT_EQ(json.Status, 0) << json.Err.toStdString();
    const QJsonArray channels = QJsonDocument::fromJson(json.Out.toUtf8()).array();
    ASSERT_EQ(channels.size(), 1) << json.Out.toStdString();
    const QJsonObject m = channels[0].toObject();
    const TSignal& r = *w->SigT[1];
    const TMeasurements want = Measure({r.Data, size_t(r.Count)}, r.SampleRate);
    EXPECT_EQ(m["channel"].toInt(), 2);
    EXPECT_EQ(m["count"].toInt(), r.Count);
    EXPECT_EQ(m["unit"].toString(), QStringLiteral("В"));
    // Exact equality works only if the JSON carries enough digits for the double to come back
    // unchanged.
    EXPECT_EQ(m["rms"].toDouble(), *want.Rms) << "full precision";
    EXPECT_EQ(m["riseTime"].toDouble(), *want.RiseTime);
    // isNull() is false for a key that is absent, so a signal without a frequency must still have
    // the key, with null as its value.
    EXPECT_EQ(m["frequency"].isNull(), !want.Frequency);
}

TEST(Cli, SpectrumIsTheComputerSpectrumAndTheMarkersReading)
{
    WindowFixture w(WithDemoData);
    TSavedSet set(w);
    // The window's own pass on the saved samples in "FFT-компьютер".
    w->cb_Spec->SetItemIndex(2);
    w->Fs = set.rate;
    w->InitSig(0, 1);
    w->FFTPad = w->SigFFT->FirstSample;
    w->SigFFT->SampleRate = set.rate;
    w->nCopy = w->nPoints;
    // Follows InitSig() and comes before ComputeSpectrum(), which is to work on the saved record.
    // The copy checks no bounds: Data must have room for the whole record.
    std::copy(set.samples[0].begin(), set.samples[0].end(), w->SigT[0]->Data);
    ComputeSpectrum(w.Form(), 0);
    const TSignal& s = *w->SigF[0];
    const std::vector<float> window = Samples(&s);
    // The two bins at either end are left out of the search, but the index is still counted from
    // the first bin, as the CSV rows are; counted from begin() + 2 it would be two bins low.
    const int64_t peak = std::max_element(window.begin() + 2, window.end() - 2) - window.begin();
    w->CurSig = w->SigF[0];
    // Bin number times step, rounded to whole hertz: with a step of 488.28125, bin 3 lies at
    // 1464.84 and the marker goes to 1465.
    w->MarkerHz = std::llround(double(peak) * s.XStep);
    w->LbIzm->clear();
    w->SpecMarkerText();
    QString reading = w->LbIzm->text();
    ASSERT_TRUE(reading.startsWith(QStringLiteral("МАРКЕР:\nU="))) << reading.toStdString();
    // The first 8 characters are the heading and its newline. A newline with its indent is
    // replaced before the plain newlines; the other way round the indent would remain and give
    // four spaces instead of two.
    reading = reading.mid(8).replace(QStringLiteral("\n  "), QStringLiteral("  ")).replace('\n', QStringLiteral("  "));

    const QString csv = set.dir.filePath("spectrum.csv");
    const TRun run = Cli({"spectrum", set.path, "--channel", "1", "--csv", csv});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "[1] " + reading + "\n");
    QStringList rows = Lines(Read(csv));
    ASSERT_FALSE(rows.isEmpty());
    // Taking the header off leaves rows[k] as bin k, which the lines below rely on.
    EXPECT_EQ(rows.takeFirst(), QStringLiteral("частота (Гц),[1] (дБм)"));
    ASSERT_EQ(rows.size(), s.Count);
    EXPECT_EQ(Column(rows, 1), window) << "every bin to the bit";
    EXPECT_EQ(std::strtod(Fields(rows[peak])[0].toUtf8().constData(), nullptr), double(peak) * s.XStep);
}

TEST(Cli, ExportHoldsTheSavedSamplesAndTheirTimes)
{
    WindowFixture w(WithDemoData);
    TSavedSet set(w);
    const QString csv = set.dir.filePath("samples.csv");
    const TRun run = Cli({"export", set.path, "--csv", csv});
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.isEmpty());
    QStringList rows = Lines(Read(csv));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.takeFirst(), QStringLiteral("время (с),[1] (В),[2] (В)"));
    ASSERT_EQ(rows.size(), qsizetype(set.samples[0].size()));
    EXPECT_EQ(Column(rows, 1), set.samples[0]);
    EXPECT_EQ(Column(rows, 2), set.samples[1]);
    // The last row matters most: times summed up step by step would have drifted from k / rate by
    // then.
    for (qsizetype k : {qsizetype(0), qsizetype(1), rows.size() - 1})
        EXPECT_EQ(std::strtod(Fields(rows[k])[0].toUtf8().constData(), nullptr), double(k) / set.rate);

    // "-" sends the table to standard output, and the option may come before the file name.
    const TRun one = Cli({"export", "--channel", "2", set.path, "--csv", "-"});
    EXPECT_EQ(one.Status, 0) << one.Err.toStdString();
    QStringList out = Lines(one.Out);
    // The header was already taken off rows but is still in out, hence the one extra.
    ASSERT_EQ(out.size(), rows.size() + 1);
    EXPECT_EQ(out.takeFirst(), QStringLiteral("время (с),[2] (В)"));
    EXPECT_EQ(Column(out, 1), set.samples[1]);
}

TEST(Cli, BadArgumentsExitWithTwoAndSayWhy)
{
    WindowFixture w(WithDemoData);
    TSavedSet set(w);
    const QString f = set.path;
    // `says` is a fragment of the expected message. A channel that the file does not hold counts
    // as a bad argument, status 2, although the file itself is fine.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{}, "не задана команда"},
        {{"frobnicate", f}, "неизвестная команда «frobnicate»"},
        {{"info"}, "не задан файл"},
        {{"info", f, f}, "лишний аргумент"},
        {{"export", f}, "нужна опция --csv"},
        {{"measure", f, "--csv", "x.csv"}, "не знает опции --csv"},
        {{"spectrum", f, "--json"}, "не знает опции --json"},
        {{"measure", f, "--json=1"}, "без значения"},
        {{"spectrum", f, "--csv"}, "нужно значение"},
        {{"info", f, "--channel", "5"}, "от 1 до 4: «5»"},
        {{"info", f, "--channel=один"}, "от 1 до 4"},
        {{"measure", f, "--channel", "3"}, "В файле нет канала 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TRun run = Cli(c.args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.startsWith("w5-cli: ")) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.says))) << run.Err.toStdString();
    }
    const TRun help = Cli({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.startsWith(QStringLiteral("Использование: w5-cli"))) << help.Out.toStdString();
}

TEST(Cli, UnreadableFilesExitWithOneAndTheReadersMessage)
{
    WindowFixture w(WithDemoData);
    TSavedSet set(w);
    // Returns the full path. The file is closed, and so flushed, when the lambda ends, before any
    // run reads it.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(set.dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    };
    // A one-part file of 16-bit integers: the signal file's own format message.
    QByteArray int16 = Bytes(set.Channel(0));
    int16[9] = 0x01;  // Format 0x101
    const QString wrong = write("int16.sigs", int16);
    const QString garbage = write("garbage.sigs", QByteArray("\x01\x02 no settings here", 20));
    write("bad.sigs", Bytes(set.path));
    write("bad_ch0.sigs", Bytes(set.Channel(0)));
    // Only the first four bytes change and the length stays. The set and channel 0 are intact, so
    // the message has to name bad_ch1.sigs and not the file given on the command line.
    write("bad_ch1.sigs", "ZSig" + Bytes(set.Channel(1)).mid(4));
    const QString spectrum = set.dir.filePath("spectrum.sigs");
    {
        // Makes a file that is read without error but holds a spectrum, so the refusal comes from
        // the kind of signal and not from the format.
        TWaveData engine;
        TCompSignal comp{engine.AddSignal(64), nullptr};
        comp.Re->XStep = 500;
        ASSERT_EQ(WriteSig(engine, spectrum, comp), 0);
    }
    // The last case reads its input well and fails on the output, whose folder does not exist;
    // that is status 1 too.
    const struct {
        QStringList args;
        QString says;
    } cases[] = {
        {{"info", set.dir.filePath("missing.sigs")}, "Файл не найден или это не файл: "},
        {{"measure", set.dir.path()}, "Файл не найден или это не файл: "},
        {{"info", wrong}, "ОШИБКА ЧТЕНИЯ: " + wrong + "\nФормат файла не поддерживается!\n1 x INT16\n"},
        {{"export", garbage, "--csv", "-"}, "ОШИБКА ЧТЕНИЯ: " + garbage + "\nФормат файла не поддерживается!\n"},
        {{"measure", set.dir.filePath("bad.sigs")}, "ОШИБКА ЧТЕНИЯ: " + set.dir.filePath("bad_ch1.sigs") + "\nФормат файла не поддерживается!"},
        {{"spectrum", spectrum}, "не является сигналом во времени"},
        {{"export", set.path, "--csv", set.dir.filePath("no/such/folder.csv")}, "Не удалось записать файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TRun run = Cli(c.args);
        EXPECT_EQ(run.Status, 1);
        // Holds for "--csv -" as well: no header may go out before the input has been read.
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        EXPECT_TRUE(run.Err.contains(c.says)) << run.Err.toStdString();
    }
}

TEST(Cli, AFailedExportLeavesTheOldFile)
{
    WindowFixture w(WithDemoData);
    TSavedSet set(w);
    const QString out = set.dir.filePath("old.csv");
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("kept\n") == 5);
    }
    // The input is missing while the output could be written, so the old file survives only if it
    // is not truncated before the input is read.
    const TRun run = Cli({"export", set.dir.filePath("missing.sigs"), "--csv", out});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(Read(out), QStringLiteral("kept\n"));
    // The same output path with a good input is replaced, which shows that the old text was not
    // kept merely because the path refused writing.
    ASSERT_EQ(Cli({"export", set.path, "--csv", out}).Status, 0);
    EXPECT_TRUE(Read(out).startsWith(QStringLiteral("время (с)")));
}
