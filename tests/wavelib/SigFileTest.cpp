// The signal file: round trips of time signals and spectra, the block-interleaved
// layout, format errors, and headers that promise more than their file holds.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "platform/Cp1251.h"
#include "tests/common/FakeDialogs.h"
#include "wavelib/Engine.h"

namespace {

// The middle of the expected error text: the tests put the file's path before it and the format
// description after it.
const QString kFormatLine = QStringLiteral("\nФормат файла не поддерживается!\n");

// Builds headers with chosen values, including ones WriteSig is not asked to produce here, such as
// a wrong magic or a count beyond the data. Defaults describe an empty record of one float part
// whose samples start at byte 44, directly after the header.
struct RawHeader {
    char magic[4] = {'C', 'S', 'i', 'g'};
    uint32_t headerSize = 44;
    uint32_t format = 0x601;
    uint32_t count = 0;
    float rate = 0;
    float step = 0;
    QByteArray unit;
    double origin = 0;

    QByteArray Bytes() const
    {
        // The fields fill the buffer exactly: six of 4 bytes, 12 for the unit, 8 for the origin,
        // 44 in all. Starting from zeros pads a unit shorter than its 12 bytes.
        QByteArray b(44, '\0');
        auto* p = reinterpret_cast<uchar*>(b.data());
        std::memcpy(p, magic, 4);
        qToLittleEndian(headerSize, p + 4);
        qToLittleEndian(format, p + 8);
        qToLittleEndian(count, p + 12);
        qToLittleEndian(rate, p + 16);
        qToLittleEndian(step, p + 20);
        // The copy stops at 12 bytes because the origin starts at 36, right after the unit; a
        // longer text would otherwise run into it.
        std::memcpy(p + 24, unit.constData(), size_t(std::min<qsizetype>(unit.size(), 12)));
        qToLittleEndian(origin, p + 36);
        return b;
    }
};

QByteArray Floats(std::initializer_list<float> values)
{
    QByteArray b;
    for (float v : values) b.append(reinterpret_cast<const char*>(&v), 4);
    return b;
}

// Consecutive ramps show where each sample landed: Ramp(512, -1000) ends at -489, so Ramp(512,
// -488) continues it without a gap.
QByteArray Ramp(int n, float from)
{
    QByteArray b;
    for (int i = 0; i < n; ++i) {
        const float v = from + float(i);
        b.append(reinterpret_cast<const char*>(&v), 4);
    }
    return b;
}

} // namespace

// GoogleTest constructs a new fixture for each test, so files and signals are not shared between
// them. The directory is deleted with its contents when the fixture goes.
class SigFile : public ::testing::Test {
protected:
    // The dialog recorder is a single instance that outlives the fixture; without the reset,
    // messages from an earlier test would count in this one.
    void SetUp() override { FakeDialogs::Instance().Reset(); }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The file is closed when f leaves scope, so the data is on disk before a reader opens the
    // returned path. Reusing a name truncates the old contents. The check is EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString WriteRaw(const char* name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    QByteArray ReadRaw(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    std::vector<ShownMessage> Messages() const { return FakeDialogs::Instance().Messages(); }

    QTemporaryDir dir;
    TWaveData engine;
};

TEST_F(SigFile, TimeSignalRoundTrip)
{
    TCompSignal out = engine.AddCompSignal(1000);
    for (int i = 0; i < 1000; ++i) out.Re->Data[i] = float(i) * 0.25f - 7;
    out.Re->SampleRate = 1e6f;
    out.Re->XOrigin = -0.0001;
    out.Re->EdIzm = QStringLiteral("В");
    // With Im empty the writer stores one part: format 0x601 and 44 + 1000 * 4 = 4044 bytes, as
    // checked below.
    engine.SetLength(out.Im, 0);
    const QString path = Path("t.sigs");
    ASSERT_EQ(WriteSig(engine, path, out), 0);

    const QByteArray raw = ReadRaw(path);
    ASSERT_EQ(raw.size(), 4044);
    const auto* p = reinterpret_cast<const uchar*>(raw.constData());
    EXPECT_EQ(raw.left(4), QByteArray("CSig"));
    EXPECT_EQ(qFromLittleEndian<uint32_t>(p + 8), 0x601u);
    EXPECT_EQ(qFromLittleEndian<float>(p + 16), 1e6f);
    // A zero step marks a time signal, and the float at 16 is then its sample rate. The origin is
    // stored as a double at 36.
    EXPECT_EQ(qFromLittleEndian<float>(p + 20), 0.0f);
    EXPECT_EQ(qFromLittleEndian<double>(p + 36), -0.0001);

    // The target starts with 3 samples in both parts, so the read has to lengthen Re and empty Im.
    TCompSignal in = engine.AddCompSignal(3);
    ASSERT_EQ(ReadSig(engine, path, in), 0);
    ASSERT_EQ(in.Re->Count, 1000);
    EXPECT_EQ(std::memcmp(in.Re->Data, out.Re->Data, 4000), 0);
    EXPECT_EQ(in.Re->SampleRate, 1e6f);
    EXPECT_EQ(in.Re->XStep, 0.0f);
    EXPECT_EQ(in.Re->XOrigin, -0.0001);
    EXPECT_EQ(in.Re->EdIzm, QStringLiteral("В"));
    EXPECT_EQ(in.Im->Count, 0);  // a one-part file empties Im
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SigFile, SpectrumRoundTrip)
{
    TCompSignal out{engine.AddSignal(4), nullptr};
    // A nonzero step makes this a spectrum: the float at 16, the rate of a time signal, now
    // carries the origin, 250, and the step goes to 20.
    out.Re->XStep = 500;
    out.Re->XOrigin = 250;
    const QString path = Path("f.sigs");
    ASSERT_EQ(WriteSig(engine, path, out), 0);
    const QByteArray raw = ReadRaw(path);
    const auto* p = reinterpret_cast<const uchar*>(raw.constData());
    EXPECT_EQ(qFromLittleEndian<float>(p + 16), 250.0f);
    EXPECT_EQ(qFromLittleEndian<float>(p + 20), 500.0f);

    TCompSignal in = engine.AddCompSignal(0);
    ASSERT_EQ(ReadSig(engine, path, in), 0);
    EXPECT_EQ(in.Re->SampleRate, 0.0f);
    EXPECT_EQ(in.Re->XStep, 500.0f);
    EXPECT_EQ(in.Re->XOrigin, 250.0);
}

TEST_F(SigFile, TwoPartsFillBoth)
{
    // The parts have opposite signs, so a reader that swapped them would fail the comparisons
    // below.
    TCompSignal out = engine.AddCompSignal(16);
    for (int i = 0; i < 16; ++i) {
        out.Re->Data[i] = float(i);
        out.Im->Data[i] = -float(i);
    }
    const QString path = Path("c.sigs");
    ASSERT_EQ(WriteSig(engine, path, out), 0);
    EXPECT_EQ(ReadRaw(path).size(), 44 + 2 * 64);

    // The same record read before from a one-part file: Re already has the length,
    // Im has none - both must come back filled.
    TCompSignal in = engine.AddCompSignal(16);
    engine.SetLength(in.Im, 0);
    ASSERT_EQ(ReadSig(engine, path, in), 0);
    ASSERT_EQ(in.Im->Count, 16);
    EXPECT_EQ(std::memcmp(in.Re->Data, out.Re->Data, 64), 0);
    EXPECT_EQ(std::memcmp(in.Im->Data, out.Im->Data, 64), 0);
}

TEST_F(SigFile, UnitTextCutToElevenCharacters)
{
    TCompSignal out{engine.AddSignal(1), nullptr};
    out.Re->SampleRate = 1;
    out.Re->EdIzm = QStringLiteral("милливольтметр");
    const QString path = Path("u.sigs");
    ASSERT_EQ(WriteSig(engine, path, out), 0);
    const QByteArray raw = ReadRaw(path);
    // The 14-letter unit takes one byte a letter in CP1251. Eleven letters and a closing zero fill
    // bytes 24 to 35 exactly, up to the origin at 36.
    EXPECT_EQ(raw.mid(24, 12), cp1251::FromUnicode(QStringLiteral("милливольтм")) + '\0');
    TCompSignal in{engine.AddSignal(0), nullptr};
    ASSERT_EQ(ReadSig(engine, path, in), 0);
    EXPECT_EQ(in.Re->EdIzm, QStringLiteral("милливольтм"));
}

TEST_F(SigFile, BlockInterleavedFramesFollowEachOther)
{
    RawHeader h;
    h.format = 0xE02;
    h.count = 512;
    h.rate = 48000;
    h.origin = -0.5;
    // In this format count is the length of one block, and blocks of Re and Im alternate. The
    // first frame holds Re 0..511 and Im -1000..-489, the second Re 512..1023 and Im -488..23.
    // Joined, each part has 1024 samples, with Re[i] = i and Im[i] = i - 1000.
    const QString path = WriteRaw(
        "w.sigs", h.Bytes() + Ramp(512, 0) + Ramp(512, -1000) + Ramp(512, 512) + Ramp(512, -488));
    TCompSignal in = engine.AddCompSignal(0);
    ASSERT_EQ(ReadSig(engine, path, in), 0);
    ASSERT_EQ(in.Re->Count, 1024);
    ASSERT_EQ(in.Im->Count, 1024);
    // Growing to the frames' length hands the file's axis on to Im, not the old one.
    EXPECT_EQ(in.Im->SampleRate, 48000.0f);
    EXPECT_EQ(in.Im->XOrigin, -0.5);
    for (int i = 0; i < 1024; ++i) {
        ASSERT_EQ(in.Re->Data[i], float(i)) << i;
        ASSERT_EQ(in.Im->Data[i], float(i - 1000)) << i;
    }

    h.count = 0;  // no frame length: read nothing, and return
    const QString empty = WriteRaw("w0.sigs", h.Bytes() + Ramp(16, 1));
    ASSERT_EQ(ReadSig(engine, empty, in), 0);
    // The length does not come from the zero count: 16 floats shared between two parts make 8
    // each.
    EXPECT_EQ(in.Re->Count, 8);
}

TEST_F(SigFile, UnsupportedFormatsAreReported)
{
    // The last digit of the format is the number of parts and the digits above it select the
    // sample type, so 0x702 is reported as 2 x FLOAT64. The first case has a supported format and
    // fails on its magic alone, yet the message still describes the format field.
    struct Case {
        const char* name;
        const char* magic;
        uint32_t format;
        QString line;
    } cases[] = {
        {"bad magic", "RIFF", 0x601, "1 x FLOAT32"},
        {"int16", "CSig", 0x101, "1 x INT16"},
        {"interleaved int8", "CSig", 0x802, "2 x INT8(wav)"},
        {"float64", "CSig", 0x702, "2 x FLOAT64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one message, so those of the case before must go.
        FakeDialogs::Instance().Reset();
        RawHeader h;
        std::memcpy(h.magic, c.magic, 4);
        h.format = c.format;
        h.count = 2;
        const QString path = WriteRaw("bad.sigs", h.Bytes() + Floats({1, 2, 3, 4}));
        TCompSignal in = engine.AddCompSignal(0);
        EXPECT_EQ(ReadSig(engine, path, in), -2);
        const auto shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Kind, dialogs::Kind::Error);
        EXPECT_EQ(shown[0].Caption, QStringLiteral("ОШИБКА ЧТЕНИЯ"));
        EXPECT_TRUE(shown[0].StayOnTop);
        EXPECT_EQ(shown[0].Text, path + kFormatLine + c.line);
    }
}

// A header that promises more than the file holds: up to 64 Mi samples per part the
// record gets its length with a zero tail; beyond that, only the samples present. No
// message either way - the format is fine.
TEST_F(SigFile, CountBeyondTheFileIsBoundedQuietly)
{
    // 64 Mi samples are 67,108,864, or 256 MiB of floats a part. The limit itself is still
    // accepted in full; one sample more falls back to the 4 in the file. The largest counts also
    // cover values at and beyond the range of a signed 32-bit length.
    constexpr uint32_t kBound = 64u << 20;
    struct Case {
        uint32_t count;
        uint32_t format;
        int32_t re, im;
    } cases[] = {
        {100000, 0x601, 100000, 0},
        {kBound, 0x601, int32_t(kBound), 0},
        {kBound + 1, 0x601, 4, 0},
        {0x7FFFFFFFu, 0x601, 4, 0},
        {0xFFFFFFFFu, 0x601, 4, 0},
        {0xFFFFFFFFu, 0x602, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        RawHeader h;
        h.count = c.count;
        h.format = c.format;
        h.rate = 1000;
        const QString path = WriteRaw("promise.sigs", h.Bytes() + Floats({1, 2, 3, 4}));
        // Seven matches none of the expected lengths, so a record left as it was would fail.
        TCompSignal in = engine.AddCompSignal(7);
        ASSERT_EQ(ReadSig(engine, path, in), 0);
        ASSERT_EQ(in.Re->Count, c.re);
        EXPECT_EQ(in.Im->Count, c.im);
        EXPECT_EQ(in.Re->Data[3], 4.0f);
        // Only a record longer than the file has a zero tail; at length 4 the last sample is the
        // 4.0 checked above.
        if (c.re > 4) {
            EXPECT_EQ(in.Re->Data[c.re - 1], 0.0f);
        }
        // Re comes first in the file and takes all four floats. Im gets the same length but finds
        // no data left, so its last sample is zero.
        if (c.im > 0) {
            EXPECT_EQ(in.Im->Data[c.im - 1], 0.0f);
        }
        EXPECT_TRUE(Messages().empty());
        engine.SetLength(in.Re, 0);  // the next case starts without the large block
        engine.SetLength(in.Im, 0);
    }
}

// A FIFO would block the open, and a folder is no file: both are refused at once.
TEST_F(SigFile, OnlyRegularFilesAreOpened)
{
    const QString fifo = Path("frame.sigs");
    // Mode 0600 lets the owner read the FIFO, so permissions are not what makes the read fail.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TCompSignal comp = engine.AddCompSignal(2);
    EXPECT_EQ(ReadSig(engine, fifo, comp), -2);
    EXPECT_EQ(ReadSig(engine, dir.path(), comp), -2);
    // A refused read leaves the record at its old length.
    EXPECT_EQ(comp.Re->Count, 2);
    EXPECT_TRUE(Messages().empty());
}

// A record without a step written as a spectrum header would come back as a time signal
// with its origin as rate; it goes out as what it is.
TEST_F(SigFile, RecordsWithoutAxisComeBackUnchanged)
{
    TCompSignal out{engine.AddSignal(2), nullptr};
    out.Re->XOrigin = 5;
    const QString path = Path("axis.sigs");
    ASSERT_EQ(WriteSig(engine, path, out), 0);
    TCompSignal in = engine.AddCompSignal(0);
    ASSERT_EQ(ReadSig(engine, path, in), 0);
    // As a spectrum, the origin 5 would sit at byte 16 beside a zero step and be read back as a
    // rate of 5.
    EXPECT_EQ(in.Re->SampleRate, 0.0f);
    EXPECT_EQ(in.Re->XStep, 0.0f);
    EXPECT_EQ(in.Re->XOrigin, 5.0);
}

// The same reader and writer on memory, for callers that hold the bytes.
TEST_F(SigFile, DevicesReadAndWriteLikeFiles)
{
    TCompSignal out = engine.AddCompSignal(3);
    out.Re->Data[2] = 9;
    out.Re->SampleRate = 100;
    QByteArray bytes;
    QBuffer sink(&bytes);
    ASSERT_TRUE(sink.open(QIODevice::WriteOnly));
    ASSERT_EQ(WriteSig(engine, sink, out), 0);
    // Im still has its 3 samples, so two parts of 3 * 4 bytes follow the header.
    ASSERT_EQ(bytes.size(), 44 + 2 * 12);

    QBuffer source(&bytes);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    TCompSignal in = engine.AddCompSignal(0);
    ASSERT_EQ(ReadSig(engine, source, QStringLiteral("mem"), in), 0);
    ASSERT_EQ(in.Re->Count, 3);
    EXPECT_EQ(in.Re->Data[2], 9.0f);
    EXPECT_EQ(in.Im->Count, 3);

    QBuffer closed(&bytes);  // not open: nothing to read, nothing shown
    EXPECT_EQ(ReadSig(engine, closed, QStringLiteral("mem"), in), -2);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SigFile, ShortAndOddFilesReadWhatTheyHold)
{
    RawHeader h;
    h.count = 1000;
    h.rate = 48000;
    // 500 samples and two stray bytes: the rest of the record reads as zeros.
    const QString cut = WriteRaw("cut.sigs", h.Bytes() + Ramp(500, 1) + QByteArray("\x7f\x7f"));
    TCompSignal in = engine.AddCompSignal(0);
    ASSERT_EQ(ReadSig(engine, cut, in), 0);
    ASSERT_EQ(in.Re->Count, 1000);
    EXPECT_EQ(in.Re->Data[499], 500.0f);
    // The first position after the data, where the two stray bytes would show if they were copied
    // as part of a float.
    EXPECT_EQ(in.Re->Data[500], 0.0f);
    EXPECT_EQ(in.Re->Data[999], 0.0f);

    h.headerSize = 100000;  // samples beyond the end of the file: none read
    h.count = 4;
    const QString far = WriteRaw("far.sigs", h.Bytes() + Floats({1, 2, 3, 4}));
    TCompSignal fresh = engine.AddCompSignal(0);
    ASSERT_EQ(ReadSig(engine, far, fresh), 0);
    // The header size says where the samples start, and 100000 lies past this 60-byte file. The
    // length still comes from the count, which is within the limit.
    ASSERT_EQ(fresh.Re->Count, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fresh.Re->Data[i], 0.0f);

    RawHeader brief;  // a header cut after Rate: Step and XOrigin read as zero
    brief.rate = 2000;
    brief.step = 99;
    brief.origin = 5;
    // Twenty bytes end exactly after the rate at 16 to 19, so the 99 and 5 set above are not in
    // the file.
    const QString shortHeader = WriteRaw("head.sigs", brief.Bytes().left(20));
    ASSERT_EQ(ReadSig(engine, shortHeader, in), 0);
    EXPECT_EQ(in.Re->Count, 0);
    EXPECT_EQ(in.Re->SampleRate, 2000.0f);
    EXPECT_EQ(in.Re->XOrigin, 0.0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SigFile, MissingEmptyAndUnwritableFiles)
{
    TCompSignal comp = engine.AddCompSignal(2);
    EXPECT_EQ(ReadSig(engine, Path("none.sigs"), comp), -2);
    EXPECT_TRUE(Messages().empty());
    // Unlike a missing file, an empty one does open, and its lack of a valid header is reported.
    // Both return -2, so only the message tells them apart.
    EXPECT_EQ(ReadSig(engine, WriteRaw("empty.sigs", QByteArray()), comp), -2);
    EXPECT_EQ(Messages().size(), 1u);
    // The writer does not create missing directories; it returns the same -2 as a failed read.
    EXPECT_EQ(WriteSig(engine, Path("no/such/dir/x.sigs"), comp), -2);
}
