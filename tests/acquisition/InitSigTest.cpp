// Channel slots: building, releasing and the size of the computer spectrum.
#include <gtest/gtest.h>

#include <QStringList>

#include "tests/common/WindowFixture.h"

namespace {

// Text captured by CaptureCommand. It outlives a single test, so a test that reads it clears it
// first.
QStringList gSent;

int32_t CaptureCommand(int32_t code, void* argument, int32_t)
{
    // Only writes are recorded, but every request is answered with 0.
    if (code == kTransportWrite) gSent << QString::fromLatin1(static_cast<const char*>(argument));
    return 0;
}

// One frame length with the transform size, its logarithm and the offset of the frame in the
// buffer that InitSig should derive from it.
struct FftCase {
    int Points;
    int Fft;
    int Log2;
    int FirstSample;
};

} // namespace

// FirstSample is half of the padding: (1024 - 1000) / 2 = 12. A frame of 3000000 samples is capped
// at 1048576 points and gets no padding. The case of 1000 comes back after it to check that the
// records shrink again.
TEST(InitSig, SpectrumSizeIsTheNextPowerOfTwoUpTo2Pow20)
{
    WindowFixture w;
    w->SpecMode = 2;
    w->Fs = 50000;
    // A frame of no or one sample still gets a transform of one point.
    for (const FftCase c : {FftCase{1000, 1024, 10, 12}, FftCase{1024, 1024, 10, 0},
                            FftCase{3000000, 1 << 20, 20, 0}, FftCase{1000, 1024, 10, 12},
                            FftCase{1, 1, 0, 0}, FftCase{0, 1, 0, 0}}) {
        SCOPED_TRACE(c.Points);
        w->nPoints = c.Points;
        w->InitSig(1, 1);
        EXPECT_EQ(w->nFFT, c.Fft);
        EXPECT_EQ(w->nFFTLog2, c.Log2);
        EXPECT_EQ(w->SigT[1]->Count, c.Points);
        // The spectrum record holds half the transform size, which for a transform of one point is
        // no bins at all.
        EXPECT_EQ(w->SigF[1]->Count, c.Fft / 2);
        ASSERT_NE(w->SigFFT, nullptr);
        EXPECT_EQ(w->SigFFT->Count, c.Fft);
        EXPECT_EQ(w->SigFFT->FirstSample, c.FirstSample);
        EXPECT_EQ(w->SigF[1]->SampleRate, 50000.0f);
    }
}

TEST(InitSig, TimeDisplayGivesBothRecordsTheRecordLength)
{
    WindowFixture w;
    w->SpecMode = 0;
    w->nPoints = 700;
    w->InitSig(1, 1);
    EXPECT_EQ(w->SigT[1]->Count, 700);
    EXPECT_EQ(w->SigF[1]->Count, 700);
}

TEST(InitSig, OffOnANeverBuiltChannelDoesNothing)
{
    WindowFixture w;
    const int records = w->WaveData->nWaves();
    w->InitSig(2, 0);
    EXPECT_EQ(w->SigT[2], nullptr);
    EXPECT_EQ(w->SigF[2], nullptr);
    EXPECT_EQ(w->WaveData->nWaves(), records);
}

TEST(InitSig, OffReleasesTheRecordsAndSendsNothingWithoutALink)
{
    WindowFixture w;
    gSent.clear();
    // A transport is in place so that a command sent by mistake would be caught.
    w->Drv.Transport = CaptureCommand;
    w->nPoints = 100;
    w->InitSig(1, 1);
    w->InitSig(1, 0);
    EXPECT_EQ(w->SigT[1]->Count, 0);
    EXPECT_EQ(w->SigF[1]->Count, 0);
    EXPECT_TRUE(gSent.isEmpty()) << gSent.join('|').toStdString();
    // Detached before the window is destroyed, so nothing reaches the capture after the checks.
    w->Drv.Transport = nullptr;
}

TEST(InitSig, OnlyAReleasedChannelStartsOverWithScaleAndColour)
{
    WindowFixture w;
    w->nPoints = 100;
    w->InitSig(1, 1);
    TSignal* t = w->SigT[1];
    EXPECT_EQ(t->Color, w->KanColor[1]);
    EXPECT_EQ(w->SigF[1]->Color, w->KanColor[1]);
    // Marks that tell a resized record from one started over.
    t->Data[0] = 5;
    t->ScaleX = 3;
    t->Color = 0;

    w->nPoints = 200;
    w->InitSig(1, 1);  // still on: resized, view and colour kept
    EXPECT_EQ(t->Count, 200);
    EXPECT_EQ(t->Data[0], 5);
    EXPECT_EQ(t->ScaleX, 3);
    EXPECT_EQ(t->Color, 0u);

    // Off and on again resets the view and colour, while the record objects stay the same, so
    // pointers to them held elsewhere remain usable.
    w->InitSig(1, 0);
    w->InitSig(1, 1);
    EXPECT_EQ(w->SigT[1], t) << "the records are reused, never replaced";
    EXPECT_EQ(t->ScaleX, 1.0f);
    EXPECT_EQ(w->SigF[1]->ScaleX, 1.0f);
    EXPECT_EQ(t->Color, w->KanColor[1]);
}
