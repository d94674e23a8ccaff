/*
 * The driver is exercised without an instrument: a scripted transport function records each
 * request and answers from prepared values. The fixture points the global script at its own Script
 * and hands the driver ScriptedTransport together with the user value 77. A test then sets Reply,
 * Result or Claim, calls the driver, and compares both what came back and what was recorded in
 * Calls. The last test leaves the transport unset.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <vector>

#include "instrument/Driver.h"
#include "platform/Formats.h"
#include "wavelib/Engine.h"

namespace {

// What a scripted transport was asked, and what it answers.
struct Call {
    int32_t Code;
    QByteArray Text;  // the command, "<none>" for a read without one
    int32_t Size;
    int32_t User;
};

struct Script {
    std::vector<Call> Calls;
    int32_t Result = 0;   // returned by writes; by reads when negative
    QByteArray Reply;     // copied into the read buffer
    int32_t Claim = -1;   // bytes a read reports, -1: the reply's length
};
// The transport is a plain function and cannot capture the fixture, so it reaches the test's data
// through this pointer. It is valid only between SetUp and TearDown.
Script* script = nullptr;

// The code decides what argument points to: a zero-terminated command for a write, a
// TTransportRead for a read.
int32_t ScriptedTransport(int32_t code, void* argument, int32_t user)
{
    if (code == kTransportWrite) {
        script->Calls.push_back({code, QByteArray(static_cast<const char*>(argument)), 0, user});
        return script->Result;
    }
    auto* request = static_cast<TTransportRead*>(argument);
    script->Calls.push_back(
        {code, request->Command ? QByteArray(request->Command) : "<none>", request->Size, user});
    if (script->Result < 0) return script->Result;
    // The copy never exceeds the caller's buffer, even when Claim makes the function report more
    // bytes than it copied.
    const int n = std::min<int>(script->Reply.size(), request->Size);
    std::memcpy(request->Buffer, script->Reply.constData(), static_cast<size_t>(n));
    return script->Claim >= 0 ? script->Claim : n;
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        script = &s;
        drv.Transport = ScriptedTransport;
        drv.TransportData = 77;
    }
    void TearDown() override
    {
        script = nullptr;
        // Tests here change the decimal separator; it is put back so that the change does not
        // outlive them.
        formats::ResetToSystem();
    }
    Script s;
    TDrvRPU drv;
};

TEST_F(DriverTest, NumbersGoOutWithAPointWhateverTheLocale)
{
    formats::SetDecimalSeparator(',');
    EXPECT_EQ(TDrvRPU::CommandText(":TIM:RANG", "", 0.002), ":TIM:RANG 0.002");
    EXPECT_EQ(TDrvRPU::CommandText(":LEV", "V", -1.25), ":LEV -1.25V");
    EXPECT_EQ(TDrvRPU::CommandText(":CHAN1:STATE ON", "", std::nullopt), ":CHAN1:STATE ON");

    EXPECT_EQ(drv.SendCmd(":TIM:RANG", "", 0.002), kDrvOk);
    ASSERT_EQ(s.Calls.size(), 1u);
    EXPECT_EQ(s.Calls[0].Code, kTransportWrite);
    EXPECT_EQ(s.Calls[0].Text, ":TIM:RANG 0.002");
    EXPECT_EQ(s.Calls[0].User, 77);
}

TEST_F(DriverTest, WriteResultOfTheTransport)
{
    const struct {
        int32_t transport;
        // Results of zero or above count as success, so 5 becomes kDrvOk; a negative code such as
        // -9 passes through unchanged.
        int32_t expected;
    } cases[] = {{0, kDrvOk}, {5, kDrvOk}, {-9, -9}};
    for (const auto& c : cases) {
        s.Result = c.transport;
        EXPECT_EQ(drv.SendText(":RUN;*OPC?"), c.expected) << c.transport;
    }
    ASSERT_EQ(s.Calls.size(), 3u);
    EXPECT_EQ(s.Calls[2].Text, ":RUN;*OPC?");
}

TEST_F(DriverTest, QueryReadsThroughTheTransport)
{
    s.Reply = "0.002\n";
    EXPECT_EQ(drv.Query(":TIM:RANG?", 80), "0.002");
    ASSERT_EQ(s.Calls.size(), 1u);
    EXPECT_EQ(s.Calls[0].Code, kTransportRead);
    EXPECT_EQ(s.Calls[0].Text, ":TIM:RANG?");
    EXPECT_EQ(s.Calls[0].Size, 80);
    EXPECT_EQ(s.Calls[0].User, 77);

    // Only one trailing line feed goes; a read without command sends none.
    s.Reply = "A\n\n";
    EXPECT_EQ(drv.Query("", 80), "A\n");
    EXPECT_EQ(s.Calls[1].Text, "<none>");

    char buffer[8];
    s.Reply = "xyz";
    // A negative size is taken by its magnitude: -8 reaches the transport as 8.
    EXPECT_EQ(drv.ReadReply("*IDN?", buffer, -8), 3);
    EXPECT_EQ(s.Calls[2].Size, 8);
}

TEST_F(DriverTest, FailedOrEmptyReadLeavesItsCodeInStatus)
{
    s.Result = kDrvReadFailed;
    EXPECT_EQ(drv.Query("*IDN?", 80), "");
    EXPECT_EQ(drv.Status, kDrvReadFailed);

    s.Result = 0;
    s.Reply = "";
    // Status is preset to 1 so that the 0 checked below must come from the empty read.
    drv.Status = 1;
    EXPECT_EQ(drv.Query("*IDN?", 80), "");
    EXPECT_EQ(drv.Status, 0);
}

TEST_F(DriverTest, ReplyLongerThanItsBufferIsCut)
{
    s.Reply = "123456789";
    // The transport claims 5000 bytes for a buffer of 4, so the driver has to limit the count to
    // the buffer's size before it makes text of it.
    s.Claim = 5000;
    EXPECT_EQ(drv.Query("*IDN?", 4), "1234");
}

TEST_F(DriverTest, QueryNumberReadsEitherSeparatorAndTakesGarbageAsZero)
{
    formats::SetDecimalSeparator('.');
    const struct {
        QByteArray reply;
        double value;
    } cases[] = {
        {"2.000000E-02\n", 0.02}, {"0,5", 0.5}, {"-3", -3}, {"", 0}, {"ERR!", 0}, {"1.2.3", 0},
    };
    for (const auto& c : cases) {
        s.Reply = c.reply;
        // The 99 makes sure that the value is written even for garbage. "1.2.3" must give 0 as a
        // whole, not the 1.2 it starts with.
        double value = 99;
        EXPECT_EQ(drv.QueryNumber(":TIM:RANG?", &value), FormatWithPrefix(c.value, 3, true))
            << c.reply.constData();
        EXPECT_DOUBLE_EQ(value, c.value) << c.reply.constData();
    }
    s.Reply = "0.01";
    EXPECT_EQ(drv.QueryNumber(":TIM:RANG?", nullptr), FormatWithPrefix(0.01, 3, true));
    EXPECT_EQ(s.Calls.back().Size, 80);
}

TEST(DriverWithoutTransport, ReportsNoTransport)
{
    TDrvRPU drv;
    char buffer[4];
    EXPECT_EQ(drv.SendCmd(":TIM:RANG", "", 0.01), kDrvNoTransport);
    EXPECT_EQ(drv.SendText(":STOP"), kDrvNoTransport);
    EXPECT_EQ(drv.ReadReply("*IDN?", buffer, 4), kDrvNoTransport);
    // Without a transport Query returns the code as text, unlike a failed read, which gives an
    // empty string and leaves its code in Status.
    EXPECT_EQ(drv.Query(":TIM:RANG?", 80), "-3");
}

} // namespace
