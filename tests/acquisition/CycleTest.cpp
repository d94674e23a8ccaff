// The acquisition cycle on frames written by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QFile>
#include <QSlider>
#include <QThread>

#include "app/ProgramDir.h"
#include "instrument/Demo.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "tests/acquisition/DemoFrames.h"
#include "tests/common/FakeDialogs.h"

namespace {

// The difference of the edges, with no one added: 10 to 410 is 400. The scale checks below divide
// by it.
int Height(const TSignal* s) { return s->Rect.Bottom - s->Rect.Top; }
int Width(const TSignal* s) { return s->Rect.Right - s->Rect.Left; }

bool SameRect(const TRectI& a, const TRectI& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

} // namespace

TEST(Cycle, WithoutASelectedChannelAPassOnlySetsActive)
{
    WindowFixture w;
    ASSERT_LT(w->SelKan, 0);
    w->btRun->setEnabled(true);
    w->tmRun->SetEnabled(false);
    // A marker text: if it is still there afterwards, the pass did not write the timings.
    w->LbLink->setText("-");
    w->Active = false;
    w->btRunClick(nullptr);
    EXPECT_TRUE(w->Active);
    EXPECT_FALSE(w->tmRun->Enabled());
    EXPECT_EQ(w->LbLink->text(), "-");
}

TEST(Cycle, TwoChannelsReadAlternateFramesOfTheirOwnFiles)
{
    WindowFixture w;
    StartDemo(w, true);
    ASSERT_EQ(w->SelKan, 0);
    // The counter steps before a read, so -1 makes frame 0 the first one. A pass reads one frame
    // for each of the two channels: pass 0 takes frames 0 and 1, pass 4 takes 8 and 9, and pass 5
    // wraps round to 0 and 1.
    w->DemoFrame = -1;
    for (int pass = 0; pass < 6; ++pass) {
        SCOPED_TRACE(pass);
        w->btRunClick(nullptr);
        EXPECT_EQ(w->SigT[0]->Data[0], FrameTag(0, 2 * pass % 10));
        EXPECT_EQ(w->SigT[1]->Data[0], FrameTag(1, (2 * pass + 1) % 10));
        EXPECT_TRUE(w->tmRun->Enabled());
    }
}

TEST(Cycle, AFrameOfAnotherLengthRebuildsTheRecordsAndShowsItWhole)
{
    WindowFixture w;
    StartDemo(w, false);
    TSignal* t = w->SigT[0];
    t->ScaleX = 0.2f;
    w->btRunClick(nullptr);
    EXPECT_FLOAT_EQ(t->ScaleX, 0.2f) << "a steady pass keeps the zoom";

    // The files are replaced while the cycle runs, so the next pass meets 600 samples where it had
    // 1000. Sample k is k thousandths, which makes the last one 0.599 and shows that the tail was
    // read too.
    WriteChannelFrames(DataDir, 0, 600, [](int, int, int k) { return 0.001f * k; });
    w->btRunClick(nullptr);
    EXPECT_EQ(w->nPoints, 600);
    EXPECT_EQ(t->Count, 600);
    EXPECT_EQ(w->SigF[0]->Count, 600);
    EXPECT_FLOAT_EQ(t->Data[599], 0.599f);
    // Samples per pixel column: all 600 spread over the width, so the zoom of 0.2 set above is
    // given up.
    EXPECT_NEAR(t->ScaleX, 600.0 / Width(t), 1e-4);
    EXPECT_FALSE(w->Rescale);
}

TEST(Cycle, ChannelsWithFramesOfDifferentLengthsKeepTheirOwn)
{
    WindowFixture w;
    StartDemo(w, true);
    WriteChannelFrames(DataDir, 1, 500, [](int, int, int k) { return -0.001f * k; });
    for (int pass = 0; pass < 3; ++pass) w->btRunClick(nullptr);
    ASSERT_EQ(w->SigT[0]->Count, 1000);
    ASSERT_EQ(w->SigT[1]->Count, 500);
    EXPECT_FLOAT_EQ(w->SigT[1]->Data[499], -0.499f);
    // Channel 0 still has the frames StartDemo wrote, whose samples repeat every seven: 999 % 7 is
    // 5, hence 0.005.
    EXPECT_FLOAT_EQ(w->SigT[0]->Data[999], 0.001f * (999 % 7));
}

TEST(Cycle, AMissingFrameStopsSilentlyAndStartRestarts)
{
    WindowFixture w;
    StartDemo(w, false);
    FakeDialogs::Instance().Reset();
    // The next read is then of frame 5, the file removed below.
    w->DemoFrame = 4;
    ASSERT_TRUE(QFile::remove(DemoFramePath(DataDir, "20 мс", w->edYU->text(), 0, 5)));
    // Cleared so that finding it true afterwards proves the pass set it, even though the read
    // failed.
    w->Active = false;
    w->tmRunTimer();
    EXPECT_TRUE(w->Active);
    EXPECT_FALSE(w->tmRun->Enabled());
    EXPECT_EQ(w->KanOn[0], 0);
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());

    w->btConnClick(w->btConn);  // stop
    w->btConnClick(w->btConn);  // start
    EXPECT_TRUE(w->tmRun->Enabled());
    // The label is emptied after Start, so the text waited for can only come from a later pass,
    // run by the timer.
    w->LbLink->clear();
    EXPECT_TRUE(WaitFor([&] { return w->LbLink->text().contains("Цикл"); }, 5000));
}

// The "Цикл" time of the timings label, in milliseconds.
double CycleMs(const QString& timings)
{
    static const QRegularExpression cycle(QStringLiteral("Цикл (\\d+) мс"));
    const auto m = cycle.match(timings);
    // No match gives -1, which a real time cannot be; the check for at least 0 then fails and
    // prints the label.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

TEST(Cycle, ReadoutHeadersAndTimings)
{
    WindowFixture w;
    const double before = ElapsedMs();
    StartDemo(w, false);
    // The first pass after Start counts from Start, not from a pass that never ran.
    const double cycle = CycleMs(w->LbLink->text());
    EXPECT_GE(cycle, 0) << w->LbLink->text().toStdString();
    // The clock was read before Start, so a cycle counted from Start cannot exceed this span; the
    // extra 1 allows for the label's whole milliseconds.
    EXPECT_LE(cycle, ElapsedMs() - before + 1);
    // Nor from the last pass before a Stop.
    w->btConnClick(w->btConn);
    // The pause separates the two cases: a cycle counted from before the Stop would be at least 40
    // ms longer than the time since the restart, and so break the bound below.
    QThread::msleep(40);
    const double restart = ElapsedMs();
    w->btConnClick(w->btConn);
    w->btRunClick(nullptr);
    EXPECT_LE(CycleMs(w->LbLink->text()), ElapsedMs() - restart + 1) << w->LbLink->text().toStdString();
    w->btRunClick(nullptr);
    EXPECT_TRUE(w->LbStat->text().startsWith("ПАРАМЕТРЫ:\nFreq1="));
    EXPECT_TRUE(w->lbSIG->text().startsWith("СИГНАЛ:\nUmin/ovr/max1="));
    const QRegularExpression timings(
        "^ВРЕМЯ:\nЦикл \\d+ мс\nПрием \\d+ мс\nОбработка \\d+ мс$");
    EXPECT_TRUE(timings.match(w->LbLink->text()).hasMatch()) << w->LbLink->text().toStdString();

    w->btRunClick(w->btRun);  // a click: no times
    EXPECT_EQ(w->LbLink->text(), "ВРЕМЯ:\n");

    w->SpecMode = 2;
    w->btRunClick(nullptr);
    EXPECT_TRUE(w->LbStat->text().startsWith("ПАРАМЕТРЫ FFT:\nRBW1="));

    // Idle: no frame is read, the parameters label stands in for the header.
    w->SpecMode = 0;
    w->StopEnabledClick(true);
    w->LbSpec->setText("ПАРАМЕТРЫ:\nTime=20 мс\n");
    // An unchanged frame counter is the evidence that the idle pass read nothing.
    const int frame = w->DemoFrame;
    w->btRunClick(nullptr);
    EXPECT_EQ(w->DemoFrame, frame);
    EXPECT_TRUE(w->LbStat->text().startsWith("ПАРАМЕТРЫ:\nTime=20 мс\nFreq1="));
    EXPECT_EQ(w->LbLink->text(), "ВРЕМЯ:\n");
}

TEST(Cycle, TimeDisplayScalesEightDivisionsAndPlacesTheZeroRow)
{
    WindowFixture w;
    StartDemo(w, false);
    w->tbRef1->setValue(30);
    w->ScaleV[0] = 0.25;
    w->btRunClick(nullptr);
    const TSignal* t = w->SigT[0];
    const int h = Height(t);
    // Both expected values depend on h, and the first divides by it. With h = 400 the scale is
    // 0.25 * 8 / 400 = 0.005 a row, and the zero row is 30 % of the height, 120.
    ASSERT_GT(h, 0);
    EXPECT_EQ(t->SampleRate, static_cast<float>(w->Fs));
    EXPECT_EQ(t->XStep, 0.0f);
    EXPECT_FLOAT_EQ(t->ScaleY, 0.25f * 8 / h);
    EXPECT_FLOAT_EQ(t->ZeroY, 30 * 0.01f * h);
    EXPECT_EQ(t->EdIzm, "В");
    EXPECT_TRUE(SameRect(w->SigF[0]->Rect, t->Rect));
    EXPECT_EQ(w->CurSig, t);
}

TEST(Cycle, InstrumentSpectrumProcessesOnlyTheSelectedChannel)
{
    WindowFixture w;
    StartDemo(w, true);
    // The reference slider is moved off on purpose: the spectrum's zero row expected below does
    // not depend on it.
    w->tbRef1->setValue(30);
    w->btRunClick(nullptr);
    const float second = w->SigT[1]->Data[0];
    const int frame = w->DemoFrame;

    w->SpecMode = 1;
    w->btRunClick(nullptr);
    // One frame further, where a pass over both channels would go two; the second channel's first
    // sample stays as it was.
    EXPECT_EQ(w->DemoFrame, (frame + 1) % 10);
    EXPECT_EQ(w->SigT[1]->Data[0], second);
    const TSignal* t = w->SigT[0];
    EXPECT_EQ(t->SampleRate, 0.0f);
    EXPECT_FLOAT_EQ(t->ScaleY, w->RangeF[0] / Height(t));
    // With a range of 100 over 400 rows the scale is 0.25, and the zero row lies 10 / 0.25 = 40
    // rows above the top of the rectangle.
    EXPECT_FLOAT_EQ(t->ZeroY, -10 / t->ScaleY + t->Rect.Top);
    EXPECT_EQ(t->EdIzm, "дБм");
    EXPECT_TRUE(SameRect(w->SigF[0]->Rect, t->Rect));
}

TEST(Cycle, ComputerSpectrumShowsTheSpectrumRecordsAndPadsTheBuffer)
{
    WindowFixture w;
    StartDemo(w, false);
    w->SpecMode = 2;
    w->btRunClick(nullptr);
    ASSERT_NE(w->SigFFT, nullptr);
    // Filled with a value that is not zero, so padding the next pass failed to clear would show up
    // in the spectrum.
    std::fill_n(w->SigFFT->Data, w->SigFFT->Count, 7.0f);
    w->btRunClick(nullptr);

    EXPECT_EQ(w->CurList, &w->SigF);
    EXPECT_EQ(w->CurSig, w->SigF[0]);
    EXPECT_EQ(w->SigF[0]->EdIzm, "дБм");
    EXPECT_TRUE(SameRect(w->SigT[0]->Rect, w->SigF[0]->Rect));
    EXPECT_GT(Height(w->SigF[0]), 0);
    // 1000 samples in a buffer of 1024 leave 24 zeros, 12 on either side.
    EXPECT_EQ(w->FFTPad, 12);
    EXPECT_EQ(w->nCopy, 1000);
    // The frame centred in zeros, whatever the buffer held before: its windowed spectrum.
    TWaveData ref;
    TSignal* padded = ref.AddSignal(1024);
    std::copy_n(w->SigT[0]->Data, 1000, padded->Data + 12);
    ref.HannWindow(padded, padded, 1024);
    ref.Spectrum(padded, padded, 10, 0);
    ASSERT_EQ(w->SigF[0]->Count, 512);
    // A magnitude of 512, half the buffer's length, comes out as 10, and a tenth of it as -10.
    for (int k = 0; k < 512; ++k)
        ASSERT_FLOAT_EQ(w->SigF[0]->Data[k], 20 * std::log10(padded->Data[k] / 512) + 10) << k;
}

// Only a running pass rewrites samples: an idle one leaves the records as they were
// marked, so the summaries and statistics worked out of them are kept (a loaded set is
// not read again forty times a second), and a record marked changed is read afresh.
TEST(Cycle, OnlyRewrittenRecordsAreMarkedAndAnIdlePassKeepsTheirStatistics)
{
    WindowFixture w;
    StartDemo(w, false);
    TSignal* t = w->SigT[0];
    TSignal* f = w->SigF[0];
    w->btRunClick(nullptr);
    uint64_t time = t->Generation, spectrum = f->Generation;
    w->btRunClick(nullptr);
    EXPECT_GT(t->Generation, time) << "a running pass receives new samples";
    EXPECT_EQ(f->Generation, spectrum) << "no spectrum is computed in the time mode";
    w->SpecMode = 2;
    // Taken again, since the second pass moved it on; the spectrum's value still holds, as the
    // check above found it unchanged.
    time = t->Generation;
    w->btRunClick(nullptr);
    EXPECT_GT(t->Generation, time);
    EXPECT_GT(f->Generation, spectrum);

    w->SpecMode = 0;
    w->StopEnabledClick(true);
    // This first idle pass only sets the baseline, as the change of mode may itself alter the
    // label. The next one is compared with it.
    w->btRunClick(nullptr);
    time = t->Generation;
    spectrum = f->Generation;
    const QString shown = w->lbSIG->text();
    w->btRunClick(nullptr);
    EXPECT_EQ(t->Generation, time) << "an idle pass rewrites nothing";
    EXPECT_EQ(f->Generation, spectrum);
    EXPECT_EQ(w->lbSIG->text(), shown);

    // Samples written behind the engine's back show that the mean is not worked out
    // again; once the writer says so, it is.
    std::fill_n(t->Data, t->Count, 0.125f);
    w->btRunClick(nullptr);
    // "СИГНАЛ:\nUmin/ovr/max1=\n<min> <unit> <mean> <unit> <max> <unit>\n"
    const auto mean = [&] { return w->lbSIG->text().section(' ', 2, 3); };
    // Split at spaces, the fields count from 0: the header and the minimum share field 0, its unit
    // is field 1, and the mean with its unit are fields 2 and 3.
    EXPECT_EQ(mean(), shown.section(' ', 2, 3));
    // The samples are the same as in the pass before; only the mark differs, so the new mean of
    // 0.125 V, shown as 125 мВ, is due to it.
    MarkChanged(t);
    w->btRunClick(nullptr);
    EXPECT_EQ(mean(), "125 мВ");
}
