// Every file the program writes is replaced whole or not at all: on a failing write at
// any step, on a full file system, and when the process is stopped in the middle of
// saving a set. And what a load leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstring>
#include <limits>
#include <functional>
#include <sys/mount.h>
#include <unistd.h>

#include "app/Settings.h"
#include "files/CsvTable.h"
#include "files/JobSteps.h"
#include "files/PlotPicture.h"
#include "files/TextSignal.h"
#include "platform/SafeWrite.h"
#include "tests/files/Jobs.h"
#include "tests/files/SetWriter.h"

namespace {

// The file closes when f goes out of scope, which flushes it, so the caller can read the bytes
// back at once.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden files are listed too, so a temporary left under a dotted name would show up.
QStringList Listing(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

// One kind of file the program writes: its old contents and a writer of new ones.
struct Writer {
    // Serves both as the file's name in the test folder and as the trace label.
    const char* name;
    QByteArray old;
    // Returns true when the write succeeded; the lambdas below turn their writers' different
    // results into this one form.
    std::function<bool(const QString& path)> write;
};

// The lambdas hold engine and record by reference, so both must outlive the returned list.
std::vector<Writer> Writers(TWaveData& engine, TSignal& record)
{
    // Local to this function, so the picture's writer captures it by value; a reference would
    // dangle once the list is returned.
    const QImage picture(40, 30, QImage::Format_ARGB32);
    return {
        {"a.sigs", "old signal", [&](const QString& p) {
             return WriteSig(engine, p, TCompSignal{&record, nullptr}) == 0;
         }},
        {"OSC.ini", "[INIT]\r\nTIME=1 мс\r\n", [](const QString& p) {
             TIniFile ini(p);
             ini.WriteString("INIT", "TIME", "20 мс");
             return !ini.WriteFailed();
         }},
        {"a.txt", "[CH9 = old]\r\n0=1\r\n", [&](const QString& p) {
             return WriteTextSignal(p, "CH0 = развертка:20 мс, шкала:В", record, nullptr);
         }},
        {"a.png", "old picture", [=](const QString& p) {
             TPictureLegend legend;
             legend.Caption = "caption";
             return SavePlotPicture(p, PlotPicture(picture, legend, 0xFF000000));
         }},
        {"a.csv", "old,table\r\n", [&](const QString& p) {
             return WriteCsvTable(p, {{0, &record}}, nullptr);
         }},
    };
}

// Gives the tests one engine and one long record, with the file operation hooks cleared before and
// after, so that a failure ordered by one test cannot reach the next.
class WholeFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        safewrite_test::Reset();
        record = engine.AddSignal(300000);  // more than a 1 MiB file system holds as text
        for (int32_t k = 0; k < record->Count; ++k) record->Data[k] = float(k % 97) * 0.5f;
        record->SampleRate = 1000;
    }
    void TearDown() override { safewrite_test::Reset(); }
    TWaveData engine;
    // Obtained from the engine; the fixture does not delete it.
    TSignal* record = nullptr;
};

// A complete write is run first to count its operations; then the same write is repeated with
// operation k failing, for k from 1 to that count. Each time the old bytes must remain and no
// other file may appear.
TEST_F(WholeFiles, AFailureAtAnyStepLeavesTheOldFileAndNoOther)
{
    for (const Writer& w : Writers(engine, *record)) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(w.name);
        Put(path, w.old);
        // Cleared here so that Operations() below counts this one write.
        safewrite_test::Reset();
        ASSERT_TRUE(w.write(path));
        const QByteArray written = Bytes(path);
        const int steps = safewrite_test::Operations();
        ASSERT_GE(steps, 3);  // open, write, commit
        for (int k = 1; k <= steps; ++k) {
            SCOPED_TRACE(k);
            // The old contents are put back each time, so every k starts from the same state.
            Put(path, w.old);
            safewrite_test::FailAt(k);
            EXPECT_FALSE(w.write(path));
            EXPECT_EQ(Bytes(path), w.old);
            EXPECT_EQ(Listing(dir.path()), QStringList{w.name});
        }
        // After all the failures an ordinary write must still work and give the same bytes as the
        // first one.
        safewrite_test::Reset();
        Put(path, w.old);
        ASSERT_TRUE(w.write(path));
        EXPECT_EQ(Bytes(path), written);
    }
}

// A real full file system: a 1 MiB tmpfs (mounting it needs root, as in CI).
class FullDisk : public WholeFiles {
protected:
    void SetUp() override
    {
        WholeFiles::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The mount covers the temporary folder, so the paths made from dir lie on the small file
        // system. When it fails, the skip returns before mounted is set, and TearDown, which still
        // runs, does not unmount.
        if (::mount("w5-full", dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "a 1 MiB tmpfs cannot be mounted here (needs root): " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        // Unmounted before the dir member is destroyed, since a mount point cannot be removed.
        // MNT_DETACH works even while a file there is still open.
        if (mounted) ::umount2(dir.path().toLocal8Bit().constData(), MNT_DETACH);
        WholeFiles::TearDown();
    }
    // Takes every byte the file system has left.
    void Fill()
    {
        QFile filler(dir.filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Flushing after each block brings the full disk to light in that same pass; otherwise the
        // data could wait in QFile's buffer.
        while (filler.write(block) == block.size() && filler.flush()) {}
    }
    QTemporaryDir dir;
    bool mounted = false;
};

// The old file is written before the disk is filled, so it has its space, and the new one has
// none. Afterwards the folder may hold just that file and the filler.
TEST_F(FullDisk, NoWriteEmptiesAFileOrReportsSuccess)
{
    for (const Writer& w : Writers(engine, *record)) {
        SCOPED_TRACE(w.name);
        const QString path = dir.filePath(w.name);
        Put(path, w.old);
        Fill();
        EXPECT_FALSE(w.write(path));
        EXPECT_EQ(Bytes(path), w.old);
        QStringList left = Listing(dir.path()), expected{w.name, "filler"};
        left.sort();
        expected.sort();
        EXPECT_EQ(left, expected);
        // Both files go, so that the next writer starts with an empty file system.
        QFile::remove(path);
        QFile::remove(dir.filePath("filler"));
    }
}

TEST_F(FullDisk, ASetSavedOverAnotherSaysSoAndTheOldOneLoadsWhole)
{
    const QString path = dir.filePath("run.sigs");
    std::vector<float> first;
    {
        // The first window lives in its own block, so it is gone before the disk is filled; its
        // samples are kept for the comparison at the end.
        WindowFixture w(WithDemoData);
        Start(w, true);
        w->btRunClick(nullptr);
        ASSERT_TRUE(Save(w, path));
        first = Samples(w->SigT[0]);
    }
    const QByteArray main = Bytes(path);
    Fill();
    WindowFixture w(WithDemoData);
    Start(w, true);
    for (int k = 0; k < 3; ++k) w->btRunClick(nullptr);
    FakeDialogs::Instance().Reset();
    // Save returns true even though the disk is full; the failure is told by the one message
    // checked below.
    ASSERT_TRUE(Save(w, path));
    const auto shown = FakeDialogs::Instance().Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Caption, QStringLiteral("ОШИБКА ЗАПИСИ"));
    EXPECT_TRUE(shown[0].Text.contains(dir.path())) << shown[0].Text.toStdString();
    EXPECT_EQ(Bytes(path), main);
    QFile::remove(dir.filePath("filler"));
    FakeDialogs::Instance().Reset();
    ASSERT_TRUE(Open(w, path));
    // The window held its own later runs before this load, so samples equal to the first set's
    // must have come from the disk.
    EXPECT_EQ(Samples(w->SigT[0]), first);
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
}

// The child saves the new set over the old one and is stopped after its k-th file
// operation, for every k; what is left must load as the old set or the new one, whole.
TEST(KilledSave, LeavesTheOldSetOrTheNewOneNeverAMixture)
{
    // Returns the child's exit code and the operation count it printed. A child stopped in the
    // middle prints nothing, which reads as 0.
    auto run = [](const QString& path, int tag, int stopAt) {
        QProcess child;
        child.start(QStringLiteral(W5_SAVE_SET_CHILD),
                    {path, QString::number(tag), QString::number(stopAt)});
        EXPECT_TRUE(child.waitForFinished(10000));
        return std::make_pair(child.exitCode(), child.readAllStandardOutput().trimmed().toInt());
    };
    QTemporaryDir probe;
    // A save that is not stopped, into an empty folder, gives the number of operations. The loop
    // relies on a save over an old set taking just as many, and its exit code check would fail if
    // it did not.
    const auto [rc, steps] = run(probe.filePath("s.sigs"), 2, 0);
    ASSERT_EQ(rc, 0);
    ASSERT_GE(steps, 8);
    int sawOld = 0, sawNew = 0;
    // The extra round, steps + 1, asks for a stop that is not reached, so that child must finish
    // with 0.
    for (int k = 1; k <= steps + 1; ++k) {
        SCOPED_TRACE(k);
        QTemporaryDir dir;
        const QString path = dir.filePath("s.sigs");
        ASSERT_TRUE(WriteTestSet(path, 1).isEmpty());
        EXPECT_EQ(run(path, 2, k).first, k <= steps ? safewrite_test::kStoppedStatus : 0);
        const QByteArray main = Bytes(path);
        // The set is settled before a channel is read, going by the main file's bytes as the
        // stopped child left them.
        ASSERT_TRUE(SettleSet(path, ".sigs", main).isEmpty());
        // The default 0 is neither tag, so a main file without its Tag entry fails the next check.
        const int tag = TIniFile(path).ReadInteger("INIT", "Tag", 0);
        ASSERT_TRUE(tag == 1 || tag == 2);
        (tag == 1 ? sawOld : sawNew)++;
        TWaveData engine;
        for (int i = 0; i < 2; ++i) {
            TCompSignal comp = engine.AddCompSignal(0);
            ASSERT_EQ(ReadSig(engine, ChannelFileName(path, i, ".sigs"), comp), 0);
            // The main file's tag decides what both channels must hold. Channel 0 has 1000 samples
            // from 100 up in set 1 and 2000 from 200 up in set 2, so a channel of the other set is
            // caught by length and by value.
            EXPECT_EQ(Samples(comp.Re), SetSamples(tag, i)) << "channel " << i;
        }
    }
    // Both outcomes must occur: the round without a stop gives the new set, and an early stop has
    // to give the old one.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

TEST(SetCheck, AChannelFileOfAnotherSetIsNamedAndNothingIsApplied)
{
    QTemporaryDir store;
    const QString a = store.filePath("a.sigs"), b = store.filePath("b.sigs");
    ASSERT_TRUE(WriteTestSet(a, 1).isEmpty());
    ASSERT_TRUE(WriteTestSet(b, 2).isEmpty());
    // Removed first because QFile::copy does not overwrite. The file put in its place is well
    // formed but belongs to set b.
    ASSERT_TRUE(QFile::remove(store.filePath("a_ch1.sigs")));
    ASSERT_TRUE(QFile::copy(store.filePath("b_ch1.sigs"), store.filePath("a_ch1.sigs")));
    WindowFixture w(WithDemoData);
    const QString sweep = w->edTime->text();
    ASSERT_TRUE(Open(w, a));
    const auto shown = FakeDialogs::Instance().Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Caption, QStringLiteral("ОШИБКА ЧТЕНИЯ"));
    EXPECT_TRUE(shown[0].Text.contains("a_ch1.sigs")) << shown[0].Text.toStdString();
    EXPECT_FALSE(shown[0].Text.contains("a_ch0.sigs"));
    // The sweep text and the second channel's switch stay as they were, although the set's
    // settings turn that channel on.
    EXPECT_EQ(w->edTime->text(), sweep);
    EXPECT_FALSE(w->swKan2->isChecked());
    ExpectIdle(w);
}

TEST(SetCheck, RatesTheWindowCannotShowAreRefused)
{
    for (float rate : {-1e30f, 1e-30f, 0.5f, 2e13f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(rate);
        QTemporaryDir store;
        const QString path = store.filePath("r.sigs");
        ASSERT_TRUE(WriteTestSet(path, 1).isEmpty());
        QByteArray ch = Bytes(store.filePath("r_ch0.sigs"));
        // The four bytes from offset 16 of a channel file hold its sample rate as a float.
        std::memcpy(ch.data() + 16, &rate, 4);
        Put(store.filePath("r_ch0.sigs"), ch);
        TIniFile(path).EraseSection("FILES");  // the channel file as the user made it
        WindowFixture w(WithDemoData);
        FakeDialogs::Instance().Reset();
        ASSERT_TRUE(Open(w, path));
        ASSERT_EQ(FakeDialogs::Instance().Messages().size(), 1u);
        EXPECT_TRUE(FakeDialogs::Instance().Messages()[0].Text.contains("Частота дискретизации"));
        // Unlike a channel of another set, a bad rate drops its own channel alone: the second one
        // still opens.
        EXPECT_FALSE(w->swKan1->isChecked());
        EXPECT_TRUE(w->swKan2->isChecked());
    }
}

// The second field of statm is the resident size in pages, so with 4096-byte pages a value of 2500
// gives 10000 KiB. Returns -1 when the file cannot be read.
long ResidentKiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

TEST(RepeatedLoads, CostWhatOneLoadDoes)
{
    QTemporaryDir store;
    const QString path = store.filePath("big.sigs");
    {
        // This engine goes out of scope before the window opens, so its records are not among
        // those counted later.
        TWaveData engine;
        std::vector<TSetChannel> channels;
        for (int i = 0; i < 2; ++i) {
            // 4194304 samples, 16 MiB of floats per channel and 32 MiB for the set.
            TSignal* sig = engine.AddSignal(4 << 20);
            for (int32_t k = 0; k < sig->Count; ++k) sig->Data[k] = float(k & 1023);
            sig->SampleRate = 1e6f;
            channels.push_back({i, TCompSignal{sig, nullptr}});
        }
        auto settings = [](TIniFile& ini) {
            ini.WriteBool("INIT", "CH0On", true);
            ini.WriteBool("INIT", "CH1On", true);
            return true;
        };
        ASSERT_TRUE(SaveSet(engine, path, ".sigs", channels, settings, nullptr).isEmpty());
    }
    WindowFixture w(WithDemoData);
    ASSERT_TRUE(Open(w, path));
    ASSERT_EQ(w->SigT[1]->Count, 4 << 20);
    const long one = ResidentKiB();
    for (int n = 0; n < 5; ++n) ASSERT_TRUE(Open(w, path));
    const long six = ResidentKiB();
    // Five more loads that each kept their 32 MiB would add 160 MiB; the limit is a tenth above
    // the size after one load.
    EXPECT_LT(six, one + one / 10) << one << " KiB after one load, " << six << " after six";
    int64_t held = 0;
    for (const TSignal* sig : w->WaveData->Waves) held += sig->Count;
    // The loaded set has 2 * 4194304 samples, so the limit leaves room for less than three more
    // records of that length.
    EXPECT_LT(held, 5 * (4 << 20)) << "samples held by all records";
}

// Two headers that promise 64 Mi samples each, with no samples: the zeros that make
// such records whole have one budget for all records together.
TEST(RepeatedLoads, PromisedSamplesShareOneBudget)
{
    QTemporaryDir store;
    const QString path = store.filePath("crafted.sigs");
    ASSERT_TRUE(WriteTestSet(path, 1).isEmpty());
    TIniFile(path).EraseSection("FILES");
    for (int i = 0; i < 2; ++i) {
        QByteArray ch = Bytes(ChannelFileName(path, i, ".sigs")).left(44);
        const uint32_t count = 64u << 20;
        // The count at offset 12 is overwritten to promise 67108864 samples, while the file is cut
        // to its first 44 bytes.
        std::memcpy(ch.data() + 12, &count, 4);
        Put(ChannelFileName(path, i, ".sigs"), ch);
    }
    WindowFixture w(WithDemoData);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(Open(w, path));
    int64_t zeros = 0;
    for (const TSignal* sig : w->WaveData->Waves) zeros += sig->ZeroTail;
    // Two records filled separately would reach 128 Mi zeros after a single load; together they
    // may hold 64 Mi, even after three.
    EXPECT_LE(zeros, int64_t(64) << 20);
}

TEST(SettingsOnDisk, ReachTheFileWhenTheyChangeAndAFailureAtCloseKeepsIt)
{
    // The callback writes OSC.ini before the window reads its settings, as the address check below
    // shows.
    WindowFixture w(WithDemoData, true, [](const QString& dir) {
        Put(dir + "OSC.ini", "[LINK]\r\nIP=10.0.0.1\r\n");
    });
    ASSERT_EQ(w->edIPadr->text(), "10.0.0.1");
    w->edIPadr->setText("10.0.0.2");
    w->KeepSettings();
    const QByteArray kept = Bytes(w.File("OSC.ini"));
    EXPECT_TRUE(kept.contains("IP=10.0.0.2"));
    // Changed again after the save, so closing the window has something new to write.
    w->edIPadr->setText("10.0.0.3");
    safewrite_test::Reset();
    // The first file operation during closing fails; the file must then stay as KeepSettings left
    // it, with no message shown and no temporary left behind.
    safewrite_test::FailAt(1);
    w.Destroy();
    safewrite_test::Reset();
    EXPECT_EQ(Bytes(w.File("OSC.ini")), kept);
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
    EXPECT_EQ(Listing(w.Dir()), QStringList{"OSC.ini"});
}

} // namespace
