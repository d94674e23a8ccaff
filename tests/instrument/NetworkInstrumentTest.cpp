/*
 * Drives the main window against a separate simulator process over a raw TCP socket and checks
 * that the drawn samples are, bit for bit, ones the simulator serves. The expected frames come
 * from a second simulator object inside the test, set to the same time range, voltage range and
 * band. Those ranges are read back from the window's own readouts, which ties readout, command and
 * picture together. The last test uses no simulator and checks how a failed connection is reported
 * for three interface choices.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>

#include "app/MainWindow.h"
#include "instrument/FrameProtocol.h"
#include "platform/ComboBox.h"
#include "platform/RadioGroup.h"
#include "platform/StepButton.h"
#include "tests/common/FakeDialogs.h"
#include "tests/common/WindowFixture.h"
#include "tests/instrument/FakeVisa.h"
#include "tests/instrument/SimProcess.h"
#include "tools/w5-instrument/SimInstrument.h"

namespace {

// The window title after a successful connection: a fixed word, then the simulator's reply to
// *IDN?.
const QString kCaption = QStringLiteral("ОСЦИЛЛОГРАФ W5,W5-INSTRUMENT,SIM-0001,1.0");

// Compares bytes, not float values, so 0.0f and -0.0f count as different. A null signal or a
// differing Count gives false before Data is touched.
bool Same(const TSignal* sig, const std::vector<float>& x)
{
    return sig && sig->Count == static_cast<int32_t>(x.size())
           && std::memcmp(sig->Data, x.data(), x.size() * sizeof(float)) == 0;
}

// The ten frames the simulator serves for a setting: channel n's waveforms, or the
// spectra it computes of them.
std::vector<std::vector<float>> Served(double seconds, double volts, int n, bool spectrum,
                                       const QByteArray& band = "FULL")
{
    TFrameLibrary frames(W5_DEMO_DATA_DIR);
    TSimInstrument sim(frames);
    // For 0.002 s, 0.8 V and channel 1 this sends ":TIM:RANG 0.002;:CHAN1:RANG 0.8;:CHAN1:BAND
    // FULL". QString::arg writes the numbers with a decimal point whatever the locale, as the
    // commands need.
    sim.Execute(QString(":TIM:RANG %1;:CHAN%2:RANG %3").arg(seconds).arg(n).arg(volts).toLatin1()
                + ";:CHAN" + QByteArray::number(n) + ":BAND " + band);
    std::vector<std::vector<float>> all;
    const QByteArray query = (spectrum ? QString(":CALC:MATH%1:DATA?") : QString(":WAV%1:DATA?")).arg(n).toLatin1();
    // The window may be showing whichever frame arrived last when it is polled, so the whole cycle
    // is collected as acceptable answers.
    for (int k = 0; k < kDemoFrames; ++k) {
        const QByteArray block = sim.Execute(query);
        const TBlockHead head = ParseBlockHead(block.constData(), block.size(), 1 << 26);
        all.push_back(DecodeSamples(block.constData() + head.HeadBytes, head.DataBytes));
    }
    return all;
}

bool ShowsOneOf(const TSignal* sig, const std::vector<std::vector<float>>& frames)
{
    for (const auto& x : frames)
        if (Same(sig, x)) return true;
    return false;
}

// The text must be one that UnitValue can read in this unit, because the result is dereferenced
// without a check.
double Seconds(const QString& text) { return *UnitValue(text, QStringLiteral("с")); }
double Volts(const QString& text) { return *UnitValue(text, QStringLiteral("В")); }

// The real window on the raw socket (no VISA library), "Демо-прибор" off.
class NetworkInstrument : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 means the simulator did not start or printed no port. A fatal failure here makes
        // the test framework skip the test body.
        ASSERT_NE(sim.Port(), 0);
        FakeDialogs::Instance().Reset();
        w->cbDemo->setChecked(false);
        w->rgIface->SetItemIndex(0);
        w->edIPadr->setText(sim.Address());
    }
    // Polls, because a frame of the previous setting may still be on screen right after a change.
    // The readouts are parsed again on each poll. SigT counts channels from 0 and the commands
    // from 1, hence i + 1.
    bool Drawn(int i, bool spectrum = false, const QByteArray& band = "FULL")
    {
        return WaitFor([&] {
            return ShowsOneOf(w->SigT[i], Served(Seconds(w->edTime->text()), Volts(w->edYU->text()), i + 1,
                                                 spectrum, band));
        });
    }
    // Must stay the first member: it is constructed before the window and destroyed after it.
    UseFakeVisa noLibrary{"/nonexistent/libvisa.so"};
    SimProcess sim;
    WindowFixture w{WithDemoData};
};

TEST_F(NetworkInstrument, StartConnectsAndDrawsTheServedFramesAndTheControlsReachIt)
{
    w->btConnClick(w->btConn);
    ASSERT_EQ(w->windowTitle(), kCaption) << w->windowTitle().toStdString();
    EXPECT_EQ(w->btConn->text(), "Стоп");
    EXPECT_TRUE(w->Drv.Spectrum);
    w->swKan2->setChecked(true);
    EXPECT_TRUE(Drawn(0));
    EXPECT_TRUE(Drawn(1));

    // A timebase step is sent and read back into the readout; the frames follow it.
    const QString before = w->edTime->text();
    w->btTimeMouseDown(w->btTime, Qt::LeftButton);
    ASSERT_NE(w->edTime->text(), before);
    EXPECT_TRUE(w->LbSpec->text().contains("Time=" + w->edTime->text())) << w->LbSpec->text().toStdString();
    EXPECT_TRUE(Drawn(0));

    // The input range reaches the instrument: the frames of the new range come.
    const QString range = w->edYU->text();
    w->btYUMouseDown(w->btYU, Qt::RightButton);
    ASSERT_NE(w->edYU->text(), range);
    EXPECT_TRUE(Drawn(0));

    // The band limit: channel 1's frames are no longer the recorded ones.
    w->cbBand->SetItemIndex(3);
    // Both checks are needed: the first finds a B20 frame, the second proves that it differs from
    // the unlimited frames, so a band command without effect would fail.
    EXPECT_TRUE(Drawn(0, false, "B20"));
    EXPECT_FALSE(ShowsOneOf(w->SigT[0], Served(Seconds(w->edTime->text()), Volts(w->edYU->text()), 1, false)));
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
}

TEST_F(NetworkInstrument, SpectrumModeOneShowsTheInstrumentsSpectrum)
{
    w->btConnClick(w->btConn);
    ASSERT_EQ(w->windowTitle(), kCaption);
    w->cb_Spec->SetItemIndex(1);
    EXPECT_EQ(w->SpecMode, 1);
    EXPECT_TRUE(Drawn(w->SelKan, true));
    const TSignal* sig = w->SigT[w->SelKan];
    // With a 0.002 s readout this is 1000 / 0.002 / 1024 = 488.28125.
    EXPECT_FLOAT_EQ(sig->XStep, static_cast<float>(1000 / Seconds(w->edTime->text()) / 1024));
    EXPECT_EQ(sig->EdIzm, "дБм");

    // Back to time: the waveforms again.
    w->cb_Spec->SetItemIndex(0);
    EXPECT_TRUE(Drawn(w->SelKan));
}

TEST_F(NetworkInstrument, TheSimulatorKilledMidRunStopsTheRunAndStartConnectsAgain)
{
    w->btConnClick(w->btConn);
    ASSERT_TRUE(Drawn(0));
    // The window still holds the old address, so the restarted simulator has to listen on the same
    // port for the second click to reach it.
    const quint16 port = sim.Port();
    sim.Kill();
    ASSERT_TRUE(WaitFor([&] { return w->btConn->text() == "Старт"; }, 5000));
    EXPECT_TRUE(w->windowTitle().startsWith("ОСЦИЛЛОГРАФ не найден!")) << w->windowTitle().toStdString();
    ASSERT_NE(w->Drv.ErrText, nullptr);
    EXPECT_STRNE(w->Drv.ErrText, "");
    EXPECT_FALSE(w->Drv.HasLink());
    // The last frame stays on screen.
    ASSERT_NE(w->SigT[0], nullptr);
    EXPECT_GT(w->SigT[0]->Count, 0);

    ASSERT_TRUE(sim.Start(port));
    w->btConnClick(w->btConn);
    EXPECT_EQ(w->windowTitle(), kCaption);
    EXPECT_EQ(w->btConn->text(), "Стоп");
    EXPECT_TRUE(Drawn(0));
}

TEST(NetworkInstrumentStart, NobodyListeningFailsAsInitialisationDoes)
{
    UseFakeVisa noLibrary("/nonexistent/libvisa.so");
    WindowFixture w;
    FakeDialogs::Instance().Reset();
    const struct {
        int iface;
        const char* message;  // its start
    } cases[] = {
        {0, "Устройство не найдено 127.0.0.1:1\n"},
        {1, "Устройство не найдено USB0::0x0AAD::0x010F::101031::INSTR\nОшибка : Нет библиотеки VISA"},
        {2, "Устройство не найдено GPIB0::20::INSTR\nОшибка : Нет библиотеки VISA"},
    };
    w->cbDemo->setChecked(false);
    w->edIPadr->setText("127.0.0.1:1");
    for (const auto& c : cases) {
        // Messages are cleared for each case so that a count of one means one dialog for this
        // attempt.
        FakeDialogs::Instance().Reset();
        w->rgIface->SetItemIndex(c.iface);
        w->btConnClick(w->btConn);
        EXPECT_EQ(w->windowTitle(), "ОСЦИЛЛОГРАФ не найден!");
        const auto shown = FakeDialogs::Instance().Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].Text.startsWith(QString::fromUtf8(c.message))) << shown[0].Text.toStdString();
        EXPECT_EQ(w->btConn->text(), "Старт");
        EXPECT_FALSE(w->Connected);
    }
}

} // namespace
