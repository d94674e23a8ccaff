/*
 * Demo frames go from signal files on disk into the window's per-channel buffers, and these tests
 * check that path from file name to samples. Most of them write frames with WriteFrame at the
 * paths Frame gives, load them through DemoLoadFrame or DemoLoadFirst, and compare the return
 * code, the KanOn flag and DemoBuf. A load returns 1 for a frame taken, 0 for a channel that is
 * off, and -1 for a frame it cannot use. The -1 case also clears KanOn, so a test must set the
 * flag again before its next load. The last two tests run DemoInit on a window opened with demo
 * data.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <sys/stat.h>

#include "app/ProgramDir.h"
#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "tests/common/FakeDialogs.h"
#include "tests/common/WindowFixture.h"

namespace {

const QString kSweep = QStringLiteral("20 мс");
const QString kRange = QStringLiteral("1 В");

// A one-part signal file of n samples, all equal to `value`.
void WriteFrame(const QString& path, int n, float rate, float value, float step = 0)
{
    TWaveData engine;
    TCompSignal comp;
    comp.Re = engine.AddSignal(n);
    std::fill_n(comp.Re->Data, n, value);
    comp.Re->SampleRate = rate;
    comp.Re->XStep = step;
    comp.Re->EdIzm = QStringLiteral("В");
    // ASSERT_EQ leaves only the function it stands in, so a failed write is reported here while
    // the calling test runs on. It also needs a function returning void, which is why the helper
    // gives nothing back.
    ASSERT_EQ(WriteSig(engine, path, comp), 0) << path.toStdString();
}

// Channel and frame count from 0: Frame(1, 3) ends in "20 мс&1 В!1.3", the second channel's fourth
// frame.
QString Frame(int channel, int frame)
{
    return DemoFramePath(DataDir, kSweep, kRange, channel, frame);
}

TEST(DemoFramePath, StaysInsideTheDataFolder)
{
    EXPECT_EQ(DemoFrameName(kSweep, kRange, 0, 3), "20 мс&1 В!0.3");
    EXPECT_EQ(DemoFramePath("/d/data/", kSweep, kRange, 1, 9), "/d/data/20 мс&1 В!1.9");
    EXPECT_EQ(DemoFramePath("/d/data", "2 мкс", "400 мВ", 0, 0), "/d/data/2 мкс&400 мВ!0.0");
    // QDir's own join is the expected value here, so the root, relative folders and doubled
    // slashes need no paths written out by hand.
    for (const char* folder : {"", ".", "/", "//", "rel/data", "rel/data/", "/d/data//"})
        EXPECT_EQ(DemoFramePath(folder, "2 мкс", "400 мВ", 1, 9),
                  QDir(folder).filePath(DemoFrameName("2 мкс", "400 мВ", 1, 9)))
            << folder;
    // Each pair carries a slash, a backslash or ".." in the sweep or in the range. The last one,
    // "1..В", would not climb out of the folder, yet it is refused too: two dots in a row are
    // enough.
    const struct {
        const char* sweep;
        const char* range;
    } escaping[] = {
        {"../20 мс", "1 В"}, {"20 мс", "../../etc/x"}, {"a/b", "1 В"},
        {"20 мс", "a\\b"},   {"..", "1 В"},           {"20 мс", "1..В"},
    };
    // Refusal shows as an empty path. QString compares null and empty as equal, so the check
    // accepts either.
    for (const auto& e : escaping)
        EXPECT_EQ(DemoFramePath("/d/data/", QString::fromUtf8(e.sweep),
                                QString::fromUtf8(e.range), 0, 0),
                  QString())
            << e.sweep << " " << e.range;
}

class DemoFrames : public ::testing::Test {
protected:
    // mkpath also succeeds when the folder already exists, so running this before each test does
    // no harm.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(DataDir)); }
    WindowFixture w;
};

TEST_F(DemoFrames, ChannelTwoPlaysItsOwnTenFrames)
{
    // Channel 0 gets -1 in every sample, so a load that took the wrong channel's file would show
    // up as -1 instead of f + 0.5.
    for (int f = 0; f < 10; ++f) {
        WriteFrame(Frame(0, f), 1000, 50000, -1);
        WriteFrame(Frame(1, f), 1000, 50000, f + 0.5f);
    }
    w->KanOn[1] = 1;
    for (int f = 0; f < 10; ++f) {
        ASSERT_EQ(w->DemoLoadFrame(f, 1, kSweep, kRange, DataDir), 1) << f;
        const TDemoBuf& buf = *w->DemoBuf[1];
        EXPECT_EQ(buf.Count, 1000);
        EXPECT_EQ(buf.Rate, 50000.0f);
        // Index 999 is the last of 1000 samples, so the whole frame must have arrived. Halves are
        // exact in float, which allows plain equality.
        EXPECT_EQ(buf.Data[999], f + 0.5f) << f;
    }
    EXPECT_EQ(w->KanOn[1], 1);
}

TEST_F(DemoFrames, MissingFrameSwitchesTheChannelOff)
{
    w->KanOn[1] = 1;
    EXPECT_EQ(w->DemoLoadFrame(3, 1, kSweep, kRange, DataDir), -1);
    EXPECT_EQ(w->KanOn[1], 0);
    // A channel that is off reads nothing, even when its frame is there.
    WriteFrame(Frame(1, 3), 1000, 50000, 1);
    EXPECT_EQ(w->DemoLoadFrame(3, 1, kSweep, kRange, DataDir), 0);
    // Neither the missing frame nor the call on the switched-off channel may create a buffer.
    EXPECT_FALSE(w->DemoBuf[1]);
}

TEST_F(DemoFrames, BufferKeepsItsBlockUntilTheCountChanges)
{
    WriteFrame(Frame(0, 0), 1000, 50000, 1);
    WriteFrame(Frame(0, 1), 1000, 50000, 2);
    WriteFrame(Frame(0, 2), 500, 25000, 3);
    w->KanOn[0] = 1;
    ASSERT_EQ(w->DemoLoadFrame(0, 0, kSweep, kRange, DataDir), 1);
    // The address of the storage is kept to see whether the next load of 1000 samples reuses it.
    const float* block = w->DemoBuf[0]->Data.data();
    ASSERT_EQ(w->DemoLoadFrame(1, 0, kSweep, kRange, DataDir), 1);
    EXPECT_EQ(w->DemoBuf[0]->Data.data(), block);
    EXPECT_EQ(w->DemoBuf[0]->Data[0], 2.0f);

    // Going from 1000 to 500 samples must bring a new block whose size equals Count, not a smaller
    // Count over the old storage.
    ASSERT_EQ(w->DemoLoadFrame(2, 0, kSweep, kRange, DataDir), 1);
    const TDemoBuf& buf = *w->DemoBuf[0];
    EXPECT_NE(buf.Data.data(), block);
    EXPECT_EQ(buf.Count, 500);
    EXPECT_EQ(buf.Data.size(), 500u);
    EXPECT_EQ(buf.Rate, 25000.0f);
    EXPECT_EQ(buf.Data[499], 3.0f);
}

// Played back, a frame's file is read once; a new version of it, of another length or
// another file put in its place, is read again, and a removed one is missing.
TEST_F(DemoFrames, FrameIsReadAgainOnlyWhenItsFileChanges)
{
    // The flag is set on every call because a failed load clears it, and a cleared flag would turn
    // the next result into 0.
    auto load = [&] {
        w->KanOn[0] = 1;
        return w->DemoLoadFrame(0, 0, kSweep, kRange, DataDir);
    };
    WriteFrame(Frame(0, 0), 1000, 50000, 1);
    // Only the difference is checked, so reads counted before this point do not matter. Three
    // loads of an unchanged file must add exactly one.
    const int64_t before = w->DemoCache.FilesRead();
    for (int k = 0; k < 3; ++k) ASSERT_EQ(load(), 1);
    EXPECT_EQ(w->DemoCache.FilesRead(), before + 1);
    EXPECT_EQ(w->DemoBuf[0]->Data[999], 1.0f);

    WriteFrame(Frame(0, 0), 500, 25000, 2);
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(w->DemoBuf[0]->Count, 500);
    EXPECT_EQ(w->DemoBuf[0]->Rate, 25000.0f);
    EXPECT_EQ(w->DemoBuf[0]->Data[499], 2.0f);

    // The replacement has the same 500 samples and rate as the frame it replaces, so file length
    // cannot tell them apart; only the value 3 shows that the new file was read.
    const QString next = DataDir + "/next";
    WriteFrame(next, 500, 25000, 3);
    // QFile::rename does not overwrite an existing file, so the old frame has to go first.
    ASSERT_TRUE(QFile::remove(Frame(0, 0)));
    ASSERT_TRUE(QFile::rename(next, Frame(0, 0)));
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(w->DemoBuf[0]->Data[499], 3.0f);

    ASSERT_TRUE(QFile::remove(Frame(0, 0)));
    EXPECT_EQ(load(), -1);
    EXPECT_EQ(w->KanOn[0], 0);
    // A failed load switches the channel off but leaves the last good samples in the buffer.
    EXPECT_EQ(w->DemoBuf[0]->Data[499], 3.0f);
}

TEST_F(DemoFrames, UnreadableFrameReadsAsMissingAndKeepsTheLastGoodOne)
{
    // The rates 1e-30 and 3e38 are both finite floats, so a check for NaN and infinity alone would
    // let them through; the loader has to check a range.
    const struct {
        const char* what;
        std::function<void(const QString&)> write;
    } broken[] = {
        {"other magic", [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(4044, 'x'));
         }},
        {"no samples", [](const QString& p) { WriteFrame(p, 0, 50000, 0); }},
        {"a spectrum", [](const QString& p) { WriteFrame(p, 1000, 0, 1, 500); }},
        {"rate NaN", [](const QString& p) { WriteFrame(p, 1000, std::nanf(""), 1); }},
        {"rate 1e-30 Hz", [](const QString& p) { WriteFrame(p, 1000, 1e-30f, 1); }},
        {"rate 3e38 Hz", [](const QString& p) { WriteFrame(p, 1000, 3e38f, 1); }},
        {"a FIFO", [](const QString& p) {
             ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0);
         }},
    };
    WriteFrame(Frame(0, 0), 1000, 50000, 7);
    for (const auto& b : broken) {
        SCOPED_TRACE(b.what);
        // Each case needs a free path, since mkfifo fails on an existing one. The result is
        // ignored because on the first pass there is nothing to remove.
        QFile::remove(Frame(0, 1));
        b.write(Frame(0, 1));
        w->KanOn[0] = 1;
        // Loading the good frame first gives each case a known buffer, 1000 samples of 7, which
        // the failed load after it must leave untouched.
        ASSERT_EQ(w->DemoLoadFrame(0, 0, kSweep, kRange, DataDir), 1);
        EXPECT_EQ(w->DemoLoadFrame(1, 0, kSweep, kRange, DataDir), -1);
        EXPECT_EQ(w->KanOn[0], 0);
        EXPECT_EQ(w->DemoBuf[0]->Count, 1000);
        EXPECT_EQ(w->DemoBuf[0]->Data[0], 7.0f);
    }
    // The dialog recorder is a shared instance, so messages from these cases must not reach a
    // later test that expects none.
    FakeDialogs::Instance().Reset();
}

TEST_F(DemoFrames, SweepTextThatLeavesTheFolderReadsAsMissing)
{
    // A real frame waits outside the data folder, where "../x" would lead.
    WriteFrame(ExeDir + "x&1 В!0.0", 1000, 50000, 1);
    // With a readable frame lying where the text leads, -1 can only mean that the sweep text was
    // refused, not that the file was absent.
    w->KanOn[0] = 1;
    EXPECT_EQ(w->DemoLoadFrame(0, 0, "../x", kRange, DataDir), -1);
    EXPECT_EQ(w->KanOn[0], 0);
    EXPECT_FALSE(w->DemoBuf[0]);
}

// The rates the timebase records at, 5e4 .. 5e8 Hz, with four orders of magnitude to
// spare on either side; a header that promises more samples than the frame holds reads
// the samples present.
TEST_F(DemoFrames, RateBoundsAndCutFrames)
{
    // Both ends are accepted: 5e4 / 1 is 50000 and 1e13 / 5e8 is 20000, each above four orders of
    // magnitude.
    for (const float rate : {1.0f, 1e13f}) {
        WriteFrame(Frame(0, 0), 10, rate, 1);
        w->KanOn[0] = 1;
        EXPECT_EQ(w->DemoLoadFrame(0, 0, kSweep, kRange, DataDir), 1) << rate;
    }
    WriteFrame(Frame(0, 0), 10, 50000, 1);
    QFile f(Frame(0, 0));
    // ReadWrite keeps the contents; WriteOnly alone would truncate the frame to nothing.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(12));
    // Four 0xFF bytes make a count of 4294967295 unsigned, or -1 signed. Either way the load must
    // settle on the 10 samples that follow.
    const uchar huge[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    f.write(reinterpret_cast<const char*>(huge), 4);
    // Closing flushes the patched bytes, so the load below sees them.
    f.close();
    w->KanOn[0] = 1;
    ASSERT_EQ(w->DemoLoadFrame(0, 0, kSweep, kRange, DataDir), 1);
    EXPECT_EQ(w->DemoBuf[0]->Count, 10);
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
}

// Opening a FIFO blocks until a writer comes: at «Старт» that froze the window for good.
TEST_F(DemoFrames, FifoAsFirstFrameSwitchesTheChannelOff)
{
    // Nothing ever writes to this FIFO, so a blocking open would hang the test rather than fail
    // it.
    ASSERT_EQ(mkfifo(QFile::encodeName(Frame(0, 0)).constData(), 0600), 0);
    w->KanOn[0] = 1;
    EXPECT_EQ(w->DemoLoadFirst(0, kSweep, kRange, DataDir), -1);
    EXPECT_EQ(w->KanOn[0], 0);
}

TEST_F(DemoFrames, FirstFrameSetsLengthAndRate)
{
    WriteFrame(Frame(0, 0), 500, 25000, 1);
    w->KanOn[0] = 1;
    EXPECT_EQ(w->DemoLoadFirst(0, kSweep, kRange, DataDir), 1);
    EXPECT_EQ(w->nPoints, 500);
    EXPECT_EQ(w->Fs, 25000.0);
    EXPECT_EQ(w->DemoBuf[0]->Count, 500);

    // Channel 1 has no frame: the first call gives -1 and clears the flag, the second finds the
    // channel off and gives 0. Neither may disturb the 500 points set by channel 0.
    w->KanOn[1] = 1;
    EXPECT_EQ(w->DemoLoadFirst(1, kSweep, kRange, DataDir), -1);
    EXPECT_EQ(w->KanOn[1], 0);
    EXPECT_EQ(w->DemoLoadFirst(1, kSweep, kRange, DataDir), 0);
    EXPECT_EQ(w->nPoints, 500);
}

TEST(DemoInit, WithNoChannelOnSwitchesChannelOneOnAtItsRange)
{
    WindowFixture w(WithDemoData);
    for (int i = 0; i < kMaxKan; ++i) {
        ASSERT_FALSE(w->swKan[i]->isChecked());
        w->KanOn[i] = 0;
    }
    // The stored range and the edit field start out different, so "2 В" in the field afterwards
    // proves that it was taken from DynY[0].
    w->DynY[0] = QStringLiteral("2 В");
    w->edYU->setText(QStringLiteral("4 В"));
    EXPECT_EQ(w->DemoInit("TCPIP::192.168.29.2::INSTR"), 1);

    EXPECT_EQ(w->Drv.IdText, QStringLiteral("КВАРТОН DEMO_W5-203/2"));
    EXPECT_EQ(w->Drv.Status, 1);
    EXPECT_TRUE(w->swKan1->isChecked());
    EXPECT_EQ(w->KanOn[0], 1);
    EXPECT_EQ(w->edYU->text(), QStringLiteral("2 В"));
    EXPECT_FALSE(w->FirstInit);
    // The demo plays two channels, indexes 0 and 1; the rest are switched off and their controls
    // disabled.
    for (int i = 2; i < kMaxKan; ++i) {
        EXPECT_FALSE(w->swKan[i]->isEnabled());
        EXPECT_FALSE(w->cbACH[i]->isEnabled());
        EXPECT_EQ(w->KanOn[i], 0);
    }
    // The first frame of the selected channel has been read.
    ASSERT_TRUE(w->DemoBuf[0]);
    EXPECT_EQ(w->DemoBuf[0]->Count, 1000);
    EXPECT_EQ(w->nPoints, 1000);
    EXPECT_FLOAT_EQ(w->Fs, 50000);
}

TEST(DemoInit, SwitchesFollowTheEnabledChannels)
{
    WindowFixture w(WithDemoData);
    w->KanOn[0] = 0;
    w->KanOn[1] = 1;
    // Index 2 starts on so that its clearing by DemoInit can be seen.
    w->KanOn[2] = 1;
    EXPECT_EQ(w->DemoInit(""), 1);
    EXPECT_FALSE(w->swKan1->isChecked());
    EXPECT_TRUE(w->swKan2->isChecked());
    EXPECT_EQ(w->KanOn[2], 0);
    ASSERT_EQ(w->cbKan->count(), 1);
    // The list shows channel numbers from 1 while SelKan counts from 0, so the single entry "2"
    // goes with SelKan 1.
    EXPECT_EQ(w->cbKan->itemText(0), "2");
    EXPECT_EQ(w->SelKan, 1);
}

} // namespace
