/*
 * The driver runs here over a VISA link, with the tests' own library loaded in place of a real
 * one. SetUp connects through InstrumentInit, so the fixture's tests start with a live link and an
 * identified instrument. Commands beginning with SIM: tell that library to fail the next writes or
 * reads, and FakeDialogs records the messages that would be shown. The last test uses the driver
 * inside the window.
 */
#include <gtest/gtest.h>

#include "instrument/Connect.h"
#include "instrument/Driver.h"
#include "instrument/VisaLink.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "platform/Formats.h"
#include "platform/Timer.h"
#include "tests/common/FakeDialogs.h"
#include "tests/common/WindowFixture.h"
#include "tests/instrument/FakeVisa.h"

namespace {

const QString kResource = QStringLiteral("TCPIP::127.0.0.1::INSTR");

// The driver's messages are Cp1251 bytes and may be null, so they are decoded here before being
// compared or printed.
QString Text(const char* text) { return text ? cp1251::ToUnicode(QByteArray(text)) : "<none>"; }

class LinkDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeDialogs::Instance().Reset();
        ASSERT_EQ(InstrumentInit(kResource, drv), 1) << Text(drv.ErrText).toStdString();
    }
    void TearDown() override { formats::ResetToSystem(); }
    // Declared before drv, so the library name is replaced before the driver exists and restored
    // only after it is destroyed.
    UseFakeVisa fake;
    TDrvRPU drv;
};

TEST_F(LinkDriverTest, InitialisationIdentifiesTheInstrument)
{
    EXPECT_NE(drv.Link, nullptr);
    EXPECT_EQ(drv.IdText, "W5 TEST,SIM-1,0001,1.0");
    EXPECT_EQ(drv.Status, 1);
    EXPECT_EQ(T_VISALINK::LibraryRefs(), 1);

    // A resource that is not there: the link's message stays readable after the link went.
    EXPECT_LT(InstrumentInit("TCPIP::NOSUCH::INSTR", drv), 0);
    EXPECT_EQ(drv.Link, nullptr);
    EXPECT_EQ(Text(drv.ErrText), "Устройство не найдено TCPIP::NOSUCH::INSTR\nОшибка : SIM status 0xBFFF0011");
    // The failed attempt also gave up the link made in SetUp, so no reference keeps the library
    // loaded.
    EXPECT_FALSE(T_VISALINK::LibraryLoaded());
    EXPECT_EQ(drv.SendText(":STOP"), kDrvNoTransport);
}

TEST_F(LinkDriverTest, CommandsAndRepliesGoThroughTheLink)
{
    formats::SetDecimalSeparator(',');
    EXPECT_EQ(drv.SendCmd(":TIM:RANG", "", 0.002), kDrvOk);
    EXPECT_EQ(drv.Query(":TIM:RANG?", 80), "0.002");
    double value = 0;
    drv.QueryNumber(":TIM:RANG?", &value);
    EXPECT_DOUBLE_EQ(value, 0.002);

    char buffer[64];
    // The identification has 22 characters and a line feed, 23 in all. ReadReply keeps the line
    // feed that Query removes.
    EXPECT_EQ(drv.ReadReply("*IDN?", buffer, 64), 23);
    EXPECT_EQ(QByteArray(buffer, 23), "W5 TEST,SIM-1,0001,1.0\n");

    // Two write failures are ordered. SendText uses up the first and ReadReply the second, since
    // its command has to be written before anything is read.
    ASSERT_EQ(drv.SendText("SIM:WFAIL 2"), kDrvOk);
    EXPECT_EQ(drv.SendText(":STOP"), kDrvWriteFailed);
    EXPECT_EQ(drv.ReadReply("*IDN?", buffer, 64), kDrvWriteFailed);
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
}

TEST_F(LinkDriverTest, QueryTriesFourTimesThenShowsTheInstrumentsError)
{
    // The retry pause is a third of this interval, so 30 gives pauses of 10 ms.
    drv.RunInterval = [] { return 30; };

    // Two failed reads, then an answer: no message.
    ASSERT_EQ(drv.SendText("SIM:RFAIL 2"), kDrvOk);
    // Reads one and two fail and the third answers, within the four tries.
    EXPECT_EQ(drv.Query(":TIM:RANG?", 80), "0.02");
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());

    // Four error replies: the last error and the error queue, shown and returned.
    const double t0 = ElapsedMs();
    const QString result = drv.Query("FOO?", 80);
    const double waited = ElapsedMs() - t0;
    const QString expected = "Ошибка устройства: FOO? :\nSIM status 0xFFFFFFFD\n-113,\"Undefined header\"\n";
    EXPECT_EQ(result, expected);
    const auto shown = FakeDialogs::Instance().Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Kind, dialogs::Kind::Error);
    EXPECT_EQ(shown[0].Text, expected);
    EXPECT_GE(waited, 3 * 10);  // three pauses of a third of the interval
}

TEST(LinkInWindow, RetryPauseFollowsTheRunTimerAndALoadedFileReleasesTheLink)
{
    UseFakeVisa fake;
    WindowFixture w;
    w->tmRun->SetInterval(575);
    // 575 / 3 is 191.67, cut to 191 by integer division.
    EXPECT_EQ(w->Drv.RetryPauseMs(), 191);

    ASSERT_EQ(InstrumentInit(kResource, w->Drv), 1);
    ASSERT_TRUE(T_VISALINK::LibraryLoaded());
    // Opening a signal file has to drop the instrument link, and with it the last reference to the
    // library.
    w->FileInit("a.sigs");
    EXPECT_EQ(w->Drv.Link, nullptr);
    EXPECT_FALSE(T_VISALINK::LibraryLoaded());
}

} // namespace
