#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include "instrument/Connect.h"
#include "instrument/Driver.h"
#include "instrument/ScpiSocket.h"
#include "platform/Cp1251.h"
#include "platform/Formats.h"
#include "tests/instrument/FakeVisa.h"
#include "tests/instrument/LinePeer.h"

namespace {

// A small SCPI responder; it keeps every line it received.
//   *IDN?, :TIM:RANG x, :TIM:RANG?   as an instrument does; *OPT? "0", no options
//   LONG?   a 300-byte line          CUT?   two bytes, then the peer closes
//   MUTE?   no answer at all
class Responder {
public:
    explicit Responder(QByteArray identity = "W5 SOCKET,SIM-2\n")
        : identity_(std::move(identity)),
          peer_([this](QTcpSocket& peer, const QByteArray& line) { Answer(peer, line); })
    {
    }
    quint16 Port() const { return peer_.Port(); }
    QStringList Received()
    {
        QMutexLocker lock(&mutex_);
        return received_;
    }

private:
    void Answer(QTcpSocket& peer, const QByteArray& line)
    {
        {
            QMutexLocker lock(&mutex_);
            received_ << QString::fromLatin1(line);
        }
        if (line == "*IDN?") peer.write(identity_);
        else if (line == "*OPT?") peer.write("0\n");
        else if (line.startsWith(":TIM:RANG ")) range_ = line.mid(10);
        else if (line == ":TIM:RANG?") peer.write(range_ + "\n");
        else if (line == "LONG?") peer.write(QByteArray(300, 'x') + "\n");
        else if (line == "CUT?") {
            peer.write("12");
            peer.waitForBytesWritten(1000);
            peer.disconnectFromHost();
        }
    }

    const QByteArray identity_;
    QByteArray range_ = "0.02";  // touched by the peer's thread alone
    QMutex mutex_;
    QStringList received_;
    TLinePeer peer_;  // last: its thread has stopped before the state it answers from goes
};

QString SocketResource(quint16 port) { return QString("TCPIP::127.0.0.1::%1::SOCKET").arg(port); }

TEST(SocketResource, OnlyTheSocketFormIsTaken)
{
    // Upper and lower case both pass, as does a board number after "tcpip". Ports 0 and 70000 lie
    // outside 1 to 65535, and a host that is empty or contains a colon is refused.
    const struct {
        const char* resource;
        const char* host;  // nullptr: not a socket resource
        int port;
    } cases[] = {
        {"TCPIP::127.0.0.1::5025::SOCKET", "127.0.0.1", 5025},
        {"tcpip0::bench-scope::5025::socket", "bench-scope", 5025},
        {"TCPIP::127.0.0.1::INSTR", nullptr, 0},
        {"TCPIP::h::0::SOCKET", nullptr, 0},
        {"TCPIP::h::70000::SOCKET", nullptr, 0},
        {"TCPIP::h:1::5025::SOCKET", nullptr, 0},
        {"TCPIP::::5025::SOCKET", nullptr, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseSocketResource(c.resource);
        ASSERT_EQ(parsed.has_value(), c.host != nullptr) << c.resource;
        if (!parsed) continue;
        EXPECT_EQ(parsed->Host, c.host);
        EXPECT_EQ(parsed->Port, c.port);
    }
}

// Without a VISA library the socket resource is served by the raw socket.
class SocketDriverTest : public ::testing::Test {
protected:
    void TearDown() override { formats::ResetToSystem(); }
    // The path leads to no library, which forces the socket route. Members are destroyed in
    // reverse order, so the driver goes before the responder it is connected to.
    UseFakeVisa noLibrary{"/nonexistent/libvisa.so"};
    Responder responder;
    TDrvRPU drv;
};

TEST_F(SocketDriverTest, CommandsEndWithALineFeedAndRepliesAreReadToIt)
{
    ASSERT_EQ(InstrumentInit(SocketResource(responder.Port()), drv, 300), 1)
        << (drv.ErrText ? drv.ErrText : "");
    EXPECT_EQ(drv.IdText, "W5 SOCKET,SIM-2");
    EXPECT_EQ(drv.Link, nullptr);

    formats::SetDecimalSeparator(',');
    EXPECT_EQ(drv.SendCmd(":TIM:RANG", "", 0.002), kDrvOk);
    EXPECT_EQ(drv.Query(":TIM:RANG?", 80), "0.002");
    EXPECT_EQ(responder.Received(), QStringList({"*IDN?", "*OPT?", ":TIM:RANG 0.002", ":TIM:RANG?"}));
    EXPECT_FALSE(drv.Spectrum);

    drv.ReleaseLink();
    EXPECT_EQ(drv.Transport, nullptr);
    EXPECT_EQ(drv.Query("*IDN?", 80), "-3");
}

TEST_F(SocketDriverTest, LongSilentAndCutRepliesAreBoundedAndTheLinkRecovers)
{
    ASSERT_EQ(InstrumentInit(SocketResource(responder.Port()), drv, 300), 1);

    // A reply longer than the buffer: its first bytes, the rest dropped.
    EXPECT_EQ(drv.Query("LONG?", 16), QString(16, 'x'));
    // The other 284 of the 300 bytes must not turn up as the start of this answer.
    EXPECT_EQ(drv.Query("*IDN?", 80), "W5 SOCKET,SIM-2");

    // No answer: a read failure within the timeout, and the next query is unharmed.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(drv.Query("MUTE?", 80), "");
    EXPECT_EQ(drv.Status, kDrvReadFailed);
    // A generous upper bound: it shows that the wait ends, not how exact the timeout is.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(drv.Query("*IDN?", 80), "W5 SOCKET,SIM-2");

    // The peer closes mid-reply: a read failure, then writes fail.
    EXPECT_EQ(drv.Query("CUT?", 80), "");
    EXPECT_EQ(drv.Status, kDrvReadFailed);
    // After the peer has closed, the transport is still set, so the code is a failed write and not
    // kDrvNoTransport.
    EXPECT_EQ(drv.SendText("*IDN?"), kDrvWriteFailed);
}

TEST(SocketInit, NobodyListeningIsDeviceNotFound)
{
    UseFakeVisa noLibrary("/nonexistent/libvisa.so");
    // A probe server gets a free port from the system and closes at the end of the block, which
    // leaves a port number that nobody serves.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    TDrvRPU drv;
    EXPECT_LT(InstrumentInit(SocketResource(port), drv, 300), 0);
    // The message must outlive the failed connection, as it is read after the transport has been
    // dropped.
    ASSERT_NE(drv.ErrText, nullptr);
    EXPECT_EQ(cp1251::ToUnicode(drv.ErrText),
              QString("Устройство не найдено 127.0.0.1:%1\nСоединение отвергнуто").arg(port));
    EXPECT_EQ(drv.Transport, nullptr);
    EXPECT_EQ(drv.SendText("*IDN?"), kDrvNoTransport);
}

} // namespace

namespace {

// What would become the window's title must be text of bounded length.
TEST(SocketIdentity, AReplyThatIsNoIdentificationFailsTheConnection)
{
    QByteArray noise(3000, '\0');
    for (int k = 0; k < noise.size(); ++k) noise[k] = char((k * 7919 + 13) % 256 == '\n' ? 1 : (k * 7919 + 13) % 256);
    for (const QByteArray& reply : {noise + "\n", QByteArray("W5\x01SIM\n"), QByteArray(300, 'x') + "\n"}) {
        UseFakeVisa noLibrary{"/nonexistent/libvisa.so"};
        Responder responder(reply);
        TDrvRPU drv;
        EXPECT_LT(InstrumentInit(SocketResource(responder.Port()), drv, 300), 0);
        EXPECT_TRUE(drv.IdText.isEmpty());
        ASSERT_NE(drv.ErrText, nullptr);
        EXPECT_TRUE(cp1251::ToUnicode(drv.ErrText).contains(QStringLiteral("идентификац")));
    }
}

} // namespace
