#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "instrument/Connect.h"
#include "instrument/Driver.h"
#include "instrument/FrameProtocol.h"
#include "platform/Cp1251.h"
#include "tests/instrument/FakeVisa.h"
#include "tests/instrument/LinePeer.h"

namespace {

// A peer that answers *IDN? and *OPT? as an instrument does and "BAD?" as the case says:
// bytes, optionally after a delay, optionally closing after them.
struct Misbehaviour {
    const char* name;
    int delayMs;           // before the reply
    QByteArray reply;      // to "BAD?"
    bool close;            // after the reply
    bool block;            // read as a block (else as a text line)
    const char* why;       // the driver's ErrText after the failure
    bool recovers;         // the next *IDN? is answered (the peer stays)
};

class Peer : public TLinePeer {
public:
    explicit Peer(const Misbehaviour& m)
        : TLinePeer([m](QTcpSocket& peer, const QByteArray& line) { Answer(m, peer, line); })
    {
    }

private:
    static void Answer(const Misbehaviour& m, QTcpSocket& peer, const QByteArray& line)
    {
        if (line == "*IDN?") peer.write("W5 PEER\n");
        else if (line == "*OPT?") peer.write("0\n");
        else if (line == "BAD?") {
            QThread::msleep(static_cast<unsigned long>(m.delayMs));
            peer.write(m.reply);
            peer.waitForBytesWritten(1000);
            if (m.close) peer.disconnectFromHost();
        }
    }
};

QByteArray Block(int samples) { const std::vector<float> x(samples, 0.5f); return EncodeBlock(x.data(), samples); }

// Each wait ends within the reply wait (run interval 10 ms + 500 ms allowance); the
// failure reads -7 with its reason; a late reply never answers the next query.
TEST(BadPeer, EachMisbehaviourEndsWithinItsWaitAndAClearResult)
{
    UseFakeVisa noLibrary("/nonexistent/libvisa.so");
    const Misbehaviour cases[] = {
        {"late reply", 900, "LATE\n", false, false, "Нет ответа от устройства", true},
        {"silent peer", 0, "", false, false, "Нет ответа от устройства", true},
        {"reply cut short", 0, "PART", true, false, "Устройство закрыло соединение", false},
        {"block cut short", 0, Block(100).left(200), true, true, "Устройство закрыло соединение", false},
        {"block whose length lies", 0, Block(100).left(200), false, true, "Нет ответа от устройства", true},
        {"block announcing too much", 0, Block(100).replace(2, 3, "999") + "\n", false, true,
         "Неверный блок данных от устройства", true},
        {"indefinite block", 0, "#0" + QByteArray(40, 'x') + "\n", false, true,
         "Неверный блок данных от устройства", true},
        {"text for a block", 0, "1.5\n", false, true, "Неверный блок данных от устройства", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Peer peer(c);
        TDrvRPU drv;
        ASSERT_EQ(InstrumentInit(QString("TCPIP::127.0.0.1:%1::INSTR").arg(peer.Port()), drv), 1);
        QElapsedTimer t;
        t.start();
        if (c.block) {
            QByteArray data;
            EXPECT_EQ(drv.ReadBlock("BAD?", data, 400), kDrvReadFailed);
            EXPECT_TRUE(data.isEmpty());
        } else {
            EXPECT_EQ(drv.Query("BAD?", 80), "");
        }
        EXPECT_LT(t.elapsed(), drv.ReplyWaitMs() + 300);
        EXPECT_EQ(drv.Status, kDrvReadFailed);
        ASSERT_NE(drv.ErrText, nullptr);
        EXPECT_EQ(cp1251::ToUnicode(drv.ErrText), QString::fromUtf8(c.why));
        if (c.recovers) {
            EXPECT_EQ(drv.Query("*IDN?", 80), "W5 PEER");
            QThread::msleep(500);  // the late reply has come by now, to a closed connection
            EXPECT_EQ(drv.Query("*IDN?", 80), "W5 PEER");
        } else {
            // The first write after the peer closed reports its failure.
            EXPECT_EQ(drv.SendText("*IDN?"), kDrvWriteFailed);
        }
    }
}

TEST(BadPeer, AWholeBlockIsReadWithItsLineFeed)
{
    UseFakeVisa noLibrary("/nonexistent/libvisa.so");
    Peer peer({"good", 0, Block(100) + "\n", false, true, "", true});
    TDrvRPU drv;
    ASSERT_EQ(InstrumentInit(QString("TCPIP::127.0.0.1:%1::INSTR").arg(peer.Port()), drv), 1);
    QByteArray data;
    ASSERT_EQ(drv.ReadBlock("BAD?", data, 400), 400);
    EXPECT_EQ(DecodeSamples(data.constData(), data.size()), std::vector<float>(100, 0.5f));
    EXPECT_EQ(drv.Query("*IDN?", 80), "W5 PEER");
    // A block longer than the caller allows is refused without reading it.
    EXPECT_EQ(drv.ReadBlock("BAD?", data, 396), kDrvReadFailed);
    EXPECT_EQ(drv.Query("*IDN?", 80), "W5 PEER");
}

} // namespace
