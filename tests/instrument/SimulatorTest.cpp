/*
 * Checks the simulator at three levels: matching of command headers, commands executed in process,
 * and a separate process driven over TCP. Within the in-process test one instrument keeps its
 * settings and its error queue between calls, so the order of the calls matters. The process test
 * floods one connection, then checks the replies, the memory in use and the hand-over to a second
 * client.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTcpSocket>

#include "instrument/FrameProtocol.h"
#include "tests/instrument/SimProcess.h"
#include "tools/w5-instrument/ScpiHeader.h"
#include "tools/w5-instrument/SimInstrument.h"

namespace {

TEST(ScpiHeader, ShortAndLongFormsInAnyCaseWithTheirSuffix)
{
    const struct {
        const char* header;
        const char* pattern;
        bool matches;
        int n;
    } cases[] = {
        {"CHAN2:RANG", "CHANnel#:RANGe", true, 2},   {"channel3:range", "CHANnel#:RANGe", true, 3},
        {"Chan:Rang", "CHANnel#:RANGe", true, 1},    {"CHANN2:RANG", "CHANnel#:RANGe", false, 0},
        {"TIM2:RANG", "TIMebase:RANGe", false, 0},   {"TIM:RANG:X", "TIMebase:RANGe", false, 0},
        {"syst:err", "SYSTem:ERRor", true, 0},       {"CHAN99999999999:RANG", "CHANnel#:RANGe", false, 0},
    };
    for (const auto& c : cases) {
        int n = 0;
        EXPECT_EQ(MatchHeader(c.header, c.pattern, &n), c.matches) << c.header;
        // The number is compared where the table gives one. A header that leaves out its optional
        // number counts as 1, as "Chan:Rang" shows.
        if (c.matches && c.n) {
            EXPECT_EQ(n, c.n) << c.header;
        }
    }
    const auto commands = SplitCommands(" :TIM:RANG 0.002 ; :tim:rang? ;; *IDN?");
    // The text has four parts between semicolons, and the empty one in ";;" is dropped, leaving
    // three.
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0].Header, "TIM:RANG");
    EXPECT_EQ(commands[0].Argument, "0.002");
    EXPECT_TRUE(commands[1].Query);
}

TEST(SimInstrument, AnswersTheCommandSetAndKeepsAnErrorQueue)
{
    TFrameLibrary frames(W5_DEMO_DATA_DIR);
    TSimInstrument sim(frames);
    EXPECT_EQ(sim.Execute(":SYST:ERR?"), "0,\"No error\"\n");
    EXPECT_EQ(sim.Execute(":TIMebase:RANGe 0.002;:TIM:RANG?"), "0.002\n");
    EXPECT_EQ(sim.Execute(":CHAN2:RANG 0.8;:CHANNEL2:RANGE?;:CHAN2:STATE OFF;:CHAN2:STAT?"), "0.8;OFF\n");
    EXPECT_EQ(sim.Execute(":CHAN1:BAND B20;:CHAN1:BAND?"), "B20\n");
    // Depends on the range set above: 1000 / 0.002 = 500000 here, and 500000 / 1024 = 488.28125 in
    // the spectrum's line below.
    EXPECT_EQ(sim.Execute(":WAV1:PRE?"), "1000,500000,0,\"V\"\n");
    EXPECT_EQ(sim.Execute(":CALC:MATH1:PRE?"), "512,488.28125,0,\"DBM\"\n");
    EXPECT_EQ(sim.Execute(":WAV3:DATA?"), "");  // no third channel
    EXPECT_EQ(sim.Execute(":FOO;:CHAN1:BAND B7"), "");
    // Each query removes the oldest error: -241 from :WAV3, -113 from :FOO, -224 from the band B7.
    // The third one also shows that a line goes on after a bad command.
    EXPECT_EQ(sim.Execute(":SYST:ERR?;:SYST:ERR?;:SYST:ERR?;:SYST:ERR?"),
              "-241,\"Hardware missing\";-113,\"Undefined header\";-224,\"Illegal parameter value\";0,\"No error\"\n");
    // Fifty errors are more than the queue holds. After kErrorQueue reads, the variable keeps the
    // last entry, which must be the overflow mark.
    for (int k = 0; k < 50; ++k) sim.Execute(":FOO");
    QByteArray all;
    for (int k = 0; k < TSimInstrument::kErrorQueue; ++k) all = sim.Execute(":SYST:ERR?");
    EXPECT_EQ(all, "-350,\"Queue overflow\"\n");
}

// Returns what has arrived once it ends in a line feed, or after 3 seconds without new data, so a
// silent peer gives an empty or partial reply.
QByteArray Ask(QTcpSocket& s, const QByteArray& line)
{
    s.write(line + "\n");
    QByteArray reply;
    while (!reply.endsWith('\n') && s.waitForReadyRead(3000)) reply += s.readAll();
    return reply;
}

// Reads the resident size from Linux's /proc, in kB, or -1 if the file or the entry is missing.
qint64 RssKb(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ')[0].toLongLong();
    return -1;
}

TEST(SimulatorProcess, HostileInputLeavesItAnsweringWithBoundedMemory)
{
    SimProcess sim;
    ASSERT_NE(sim.Port(), 0);
    QTcpSocket s;
    s.connectToHost("127.0.0.1", sim.Port());
    ASSERT_TRUE(s.waitForConnected(3000));
    // A line of 16 MiB, binary bytes with NULs, and ten thousand commands at once.
    QByteArray junk(16 << 20, 'A');
    // The step is odd, so k % 256 runs through every byte value. Line feeds among them are then
    // blanked to keep the junk a single line.
    for (qsizetype k = 0; k < junk.size(); k += 4093) junk[k] = char(k % 256);
    junk.replace('\n', ' ');
    s.write(junk + "\n");
    // The length is given because the text starts with a NUL, where a C string would end.
    s.write(QByteArray("\x00\xff\x01;;:\x80?\n", 10));
    QByteArray many;
    for (int k = 0; k < 10000; ++k) many += ":TIM:RANG 0.002;";
    s.write(many + "\n");
    EXPECT_EQ(Ask(s, "*IDN?"), "W5,W5-INSTRUMENT,SIM-0001,1.0\n");
    // The oldest error comes first, so this one belongs to the oversized line that was sent first.
    EXPECT_EQ(Ask(s, ":SYST:ERR?"), "-223,\"Too much data\"\n");
    EXPECT_LT(RssKb(sim.Pid()), 150 * 1024);

    // A second client waits while the first is served, and is served once it leaves,
    // even in the middle of a reply.
    QTcpSocket second;
    second.connectToHost("127.0.0.1", sim.Port());
    ASSERT_TRUE(second.waitForConnected(3000));
    second.write("*IDN?\n");
    EXPECT_FALSE(second.waitForReadyRead(300));
    s.write(":WAV1:DATA?\n");
    s.waitForBytesWritten(1000);
    s.abort();
    QByteArray reply;
    while (!reply.endsWith('\n') && second.waitForReadyRead(3000)) reply += second.readAll();
    EXPECT_EQ(reply, "W5,W5-INSTRUMENT,SIM-0001,1.0\n");
}

} // namespace
