// The computer spectrum of a channel, its correction and the math over passes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <cmath>
#include <limits>
#include <numbers>

#include "acquisition/Processing.h"
#include "platform/ComboBox.h"
#include "platform/StepButton.h"
#include "tests/acquisition/DemoFrames.h"

namespace {

// Channel 1 in "FFT-компьютер" at Fs with its buffers built, as the pass leaves them
// before the spectrum is computed.
void PrepareSpectrum(WindowFixture& w, double fs)
{
    StartDemo(w, false);
    w->cb_Spec->SetItemIndex(2);
    w->Fs = fs;
    w->InitSig(0, 1);
    // The record of 1000 samples sits in the middle of the 1024-point transform, so (1024 - 1000)
    // / 2 = 12 positions stay free on each side.
    w->FFTPad = w->SigFFT->FirstSample;
    w->SigFFT->SampleRate = static_cast<float>(fs);
    w->nCopy = w->nPoints;
}

// The fill covers Count samples, so the record must already have its length when this is called;
// with a Count of 0 nothing is written.
void Fill(TSignal* s, float v) { std::fill_n(s->Data, s->Count, v); }

} // namespace

// A curve is a flat list of frequency and level pairs. At 150 the first curve gives 1 + (3 - 1) *
// 50 / 100 = 2; at 50 and 300, outside its points, it holds the end levels 1 and 3. An empty curve
// gives 0, so it corrects nothing.
TEST(Afc, InterpolatesBetweenPointsAndHoldsTheEnds)
{
    const std::vector<float> two{100, 1.0f, 200, 3.0f};
    const std::vector<float> five{10, 0, 20, 10, 30, 20, 40, 0, 50, -10};
    struct Case {
        const std::vector<float>* curve;
        float f, want;
    } cases[] = {{&two, 50, 1.0f},  {&two, 150, 2.0f}, {&two, 300, 3.0f}, {&two, 100, 1.0f},
                 {&two, 200, 3.0f}, {&five, 15, 5},    {&five, 25, 15},   {&five, 35, 10},
                 {&five, 45, -5},   {&five, 40, 0},    {&five, 11, 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AfcValue(*c.curve, c.f), c.want) << c.f;
    EXPECT_EQ(AfcValue({}, 123), 0.0f);
}

// The pair at 200 has no width, so interpolating across it would divide by zero. Below it the
// segment ends at 2 (1.5 at 150), above it the segment starts from 8 (8.5 at 250). At 200 itself
// either level will do, as long as it is finite.
TEST(Afc, TwoPointsAtOneFrequencyGiveAFiniteStep)
{
    const std::vector<float> step{100, 1, 200, 2, 200, 8, 300, 9};
    EXPECT_FLOAT_EQ(AfcValue(step, 150), 1.5f);
    EXPECT_TRUE(std::isfinite(AfcValue(step, 200)));
    EXPECT_FLOAT_EQ(AfcValue(step, 250), 8.5f);
}

TEST(Processing, GeometryAndLevelOfAOneVoltSineOnABin)
{
    WindowFixture w;
    PrepareSpectrum(w, 50000);
    EXPECT_EQ(w->nFFT, 1024);
    EXPECT_EQ(w->FFTPad, 12);
    TSignal* t = w->SigT[0];
    // The phase counts from the start of the transform, 12 positions before the first sample. The
    // sine then makes 100 whole periods in 1024 points, which puts its line exactly on bin 100.
    for (int k = 0; k < t->Count; ++k)
        t->Data[k] = float(std::sin(2 * std::numbers::pi * 100 * (k + 12) / 1024));
    ComputeSpectrum(w.Form(), 0);
    TSignal* s = w->SigF[0];
    ASSERT_EQ(s->Count, 512);
    // The bin spacing is Fs / nFFT = 50000 / 1024, and the record keeps the lower half of the
    // transform, 1024 / 2 = 512 bins.
    EXPECT_FLOAT_EQ(s->XStep, 48.828125f);
    EXPECT_EQ(s->SampleRate, 0.0f);
    EXPECT_NEAR(s->Data[100], 10.0f, 0.1f);
    // Bin 300 lies far from the line, so this bounds the leakage: the 12 empty positions at each
    // end must not raise a floor there.
    EXPECT_LT(s->Data[300], -60.0f);
}

TEST(Processing, ZerosNanAndInfinityGiveTheSubstituteLevelsAndDraw)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float sample, level;
    } cases[] = {{0.0f, -inf}, {std::nanf(""), 30.0f}, {inf, 30.0f}};
    // Each case gets a new window, because the math keeps memory between passes and a level from
    // the previous case could mix into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        WindowFixture w;
        PrepareSpectrum(w, 50000);
        w->cbMath->SetItemIndex(1);
        for (int pass = 0; pass < 2; ++pass) {
            Fill(w->SigT[0], c.sample);
            ProcessChannel(w.Form(), 0);
        }
        // Exact comparison suits the infinite level, since -inf equals itself, while a NaN
        // produced anywhere on the way would equal nothing and fail here.
        EXPECT_EQ(w->SigF[0]->Data[5], c.level);
        w->btScaleXMouseDown(nullptr, Qt::MiddleButton);  // the drawing clips them
    }
}

TEST(Processing, CorrectionAddsTheCurveInSpectrumModeOnly)
{
    WindowFixture w;
    PrepareSpectrum(w, 50000);
    // The pairs read 5 up to 10 kHz and 7 from there to 20 kHz. With bins of 48.83 Hz, bin 10 is
    // at 488 Hz on the lower level and bin 204 is the last one below the step.
    w->AfcCurve[0] = {0, 5, 10000, 5, 10000, 7, 20000, 7};  // two points at one frequency
    Fill(w->SigT[0], 0);
    w->swACH->setChecked(false);
    ProcessChannel(w.Form(), 0);
    EXPECT_EQ(w->SigF[0]->Data[10], -std::numeric_limits<float>::infinity());
    // A silent record has a spectrum of -inf, and adding a correction to that changes nothing.
    // Levels of 0 make the corrected record equal to the curve itself.
    Fill(w->SigF[0], 0);
    // The switch is still off, yet the curve is applied: CorrectChannel does not consult swACH, so
    // whether to correct is decided outside it.
    CorrectChannel(w.Form(), 0);
    EXPECT_FLOAT_EQ(w->SigF[0]->Data[10], 5);
    EXPECT_FLOAT_EQ(w->SigF[0]->Data[300], 7);  // 14.6 kHz
    EXPECT_TRUE(std::isfinite(w->SigF[0]->Data[204]));  // 9961 Hz, next to the step
}

// Mode 0 passes frames through, 1 averages, 2 holds minima and 3 holds maxima. In the mean the
// first frame weighs double: after 2 comes (2 * 2 + 4) / 3 = 8/3, then (8/3 * 3 + 4) / 4 = 3. A
// plain mean would give 3 and 10/3.
TEST(Math, ModesOverFramesOfOneChannel)
{
    struct Case {
        int mode;
        std::vector<float> frames, outputs;
    } cases[] = {
        {0, {2, 4, 4}, {2, 4, 4}},
        {1, {2, 4, 4}, {2, 8.0f / 3, 3.0f}},
        {2, {5, 1, 3}, {5, 1, 1}},
        {3, {1, 5, 3}, {1, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        WindowFixture w;
        StartDemo(w, false);
        w->cbMath->SetItemIndex(c.mode);
        w->MathReset = true;
        for (size_t k = 0; k < c.frames.size(); ++k) {
            Fill(w->SigT[0], c.frames[k]);
            ChannelMath(w.Form(), 0);
            // With the flag left set, the next frame would start afresh and nothing would
            // accumulate.
            w->MathReset = false;
            EXPECT_NEAR(w->SigT[0]->Data[7], c.outputs[k], 1e-5) << k;
        }
        // A restart leaves the count at 2 and each further frame adds one, so three frames give 4.
        // This holds in mode 0 too, where the count has no effect on the output.
        EXPECT_EQ(w->MathCount, 4);
        // A restart request starts afresh from the current frame.
        w->MathReset = true;
        Fill(w->SigT[0], 9);
        ChannelMath(w.Form(), 0);
        EXPECT_EQ(w->SigT[0]->Data[7], 9);
        EXPECT_EQ(w->MathCount, 2);
    }
}

TEST(Math, AFrameOfAnotherLengthSkipsTheMath)
{
    WindowFixture w;
    StartDemo(w, false);
    w->cbMath->SetItemIndex(3);
    ChannelMath(w.Form(), 0);
    w->MathReset = false;
    w->WaveData->SetLength(w->SigT[0], 500);
    const int count = w->MathCount;
    // The demo samples held from the first call are not negative, so a maximum that still ran
    // would replace -1 by the held value.
    Fill(w->SigT[0], -1);
    ChannelMath(w.Form(), 0);
    EXPECT_EQ(w->MathCount, count);
    EXPECT_EQ(w->SigT[0]->Data[3], -1);
    // The memory keeps the length of the frame that started it. Combining it sample by sample with
    // a record of 500 would pair two different frames.
    EXPECT_EQ(w->MemT[0]->Count, 1000);
}

TEST(Math, SpectrumModeWorksOnTheSpectrumOnly)
{
    WindowFixture w;
    PrepareSpectrum(w, 50000);
    w->cbMath->SetItemIndex(3);
    Fill(w->SigF[0], 3);
    Fill(w->SigT[0], 100);
    ChannelMath(w.Form(), 0);
    w->MathReset = false;
    w->Rescale = false;
    Fill(w->SigF[0], 1);
    // This is below the 100 of the first call: if the maxima also ran on the time record, 100
    // would come back.
    Fill(w->SigT[0], -100);
    ChannelMath(w.Form(), 0);
    EXPECT_EQ(w->SigF[0]->Data[511], 3);   // maxima held in the spectrum
    EXPECT_EQ(w->SigT[0]->Data[0], -100);  // the time record is left as received
}

TEST(Math, MaximaHoldOverPassesUntilATimebaseStep)
{
    WindowFixture w;
    StartDemo(w, false);
    w->cb_Spec->SetItemIndex(2);
    w->cbMath->SetItemIndex(3);
    w->btRunClick(nullptr);
    std::vector<float> held(w->SigF[0]->Data, w->SigF[0]->Data + 512);
    bool grew = false;
    for (int pass = 0; pass < 5; ++pass) {
        w->btRunClick(nullptr);
        for (int k = 0; k < 512; ++k) {
            ASSERT_GE(w->SigF[0]->Data[k], held[k]) << k;
            grew = grew || w->SigF[0]->Data[k] > held[k];
            // The reference moves on with every pass, so each pass is compared with the one just
            // before it and not with the first.
            held[k] = w->SigF[0]->Data[k];
        }
    }
    // Levels that never changed would also pass the comparison above; at least one bin has to rise
    // for the hold to be shown at work.
    EXPECT_TRUE(grew);
    w->btTimeMouseDown(w->btTime, Qt::MiddleButton);
    w->btRunClick(nullptr);
    // A count of 2 means one frame since a restart, so the timebase step has dropped the memory.
    EXPECT_EQ(w->MathCount, 2);
    bool fell = false;
    // A held maximum cannot fall, so a single bin below its old level shows that the former maxima
    // are gone.
    for (int k = 0; k < 512; ++k) fell = fell || w->SigF[0]->Data[k] < held[k];
    EXPECT_TRUE(fell);
}
