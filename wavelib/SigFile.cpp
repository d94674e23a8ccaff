// The binary signal file: a 44-byte little-endian header ("CSig") and float32 samples
// of one or two parts, read into and written from a TCompSignal.
#include "wavelib/Engine.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/SafeWrite.h"

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
              "samples move between file and record without conversion");

namespace {

constexpr uint32_t kMagic = 'C' | ('S' << 8) | ('i' << 16) | (uint32_t('g') << 24);
constexpr int kHeaderBytes = 44;
constexpr int kUnitBytes = 12;
constexpr int kUnitChars = 11;
constexpr uint32_t kPartsMask = 0xFF;
constexpr uint32_t kSampleMask = 0x700;
constexpr uint32_t kFloat32 = 0x600;
constexpr uint32_t kFloatBit = 0x400;
constexpr uint32_t kInterleaved = 0x800;
// A header may promise more samples than its file holds: the file was cut short and
// the missing tail reads as zeros. A record of up to this many samples per part
// (64 Mi, 256 MiB) is made whole that way; a longer promise that the file does not
// keep is no record we could have written, so only the samples present are read and
// a hostile Count costs no more memory than the file itself.
constexpr int64_t kMaxZeroFilled = int64_t(64) << 20;
// And all records of an engine together hold at most this many such zeros (256 MiB):
// a set of crafted headers costs no more than one of them.
constexpr int64_t kZeroFillBudget = int64_t(64) << 20;

// The zeros that the engine's other records hold in place of missing samples.
int64_t ZeroFilledElsewhere(const TWaveData& engine, const TCompSignal& comp)
{
    int64_t sum = 0;
    for (const TSignal* sig : engine.Waves)
        if (sig != comp.Re && sig != comp.Im) sum += sig->ZeroTail;
    return sum;
}

struct THeader {
    uint32_t Magic = 0;
    uint32_t HeaderSize = 0;
    uint32_t Format = 0;
    uint32_t Count = 0;
    float Rate = 0;
    float Step = 0;
    char EdIzm[kUnitBytes] = {};
    double XOrigin = 0;
};

THeader ParseHeader(const uchar* b)
{
    THeader h;
    h.Magic = qFromLittleEndian<uint32_t>(b);
    h.HeaderSize = qFromLittleEndian<uint32_t>(b + 4);
    h.Format = qFromLittleEndian<uint32_t>(b + 8);
    h.Count = qFromLittleEndian<uint32_t>(b + 12);
    h.Rate = qFromLittleEndian<float>(b + 16);
    h.Step = qFromLittleEndian<float>(b + 20);
    std::memcpy(h.EdIzm, b + 24, kUnitBytes);
    h.XOrigin = qFromLittleEndian<double>(b + 36);
    return h;
}

void SerialiseHeader(const THeader& h, uchar* b)
{
    qToLittleEndian(h.Magic, b);
    qToLittleEndian(h.HeaderSize, b + 4);
    qToLittleEndian(h.Format, b + 8);
    qToLittleEndian(h.Count, b + 12);
    qToLittleEndian(h.Rate, b + 16);
    qToLittleEndian(h.Step, b + 20);
    std::memcpy(b + 24, h.EdIzm, kUnitBytes);
    qToLittleEndian(h.XOrigin, b + 36);
}

void ShowFormatError(const QString& fileName, uint32_t format)
{
    static const char* const kWidths[] = {"8", "16", "32", "64"};
    QString text = fileName + QStringLiteral("\nФормат файла не поддерживается!\n") +
                   QString::number(format & kPartsMask) + QStringLiteral(" x ") +
                   ((format & kFloatBit) ? QStringLiteral("FLOAT") : QStringLiteral("INT")) +
                   QLatin1String(kWidths[(format >> 8) & 3]);
    if (format & kInterleaved) text += QStringLiteral("(wav)");
    dialogs::ShowError(text, QStringLiteral("ОШИБКА ЧТЕНИЯ"), true);
}

// The sample stream after the header: reads whole samples only, never past its end.
class TSampleReader {
public:
    TSampleReader(QIODevice& file, int64_t available) : file_(file), left_(available) {}
    int64_t Available() const { return left_; }

    // Reads up to n samples into dst (or skips them when dst is null); returns how many.
    int64_t Read(float* dst, int64_t n)
    {
        n = std::clamp<int64_t>(n, 0, left_);
        if (n == 0) return 0;
        const qint64 bytes = n * int64_t(sizeof(float));
        const qint64 got = dst ? file_.read(reinterpret_cast<char*>(dst), bytes)
                               : (file_.skip(bytes));
        const int64_t whole = std::max<qint64>(got, 0) / int64_t(sizeof(float));
        left_ = got == bytes ? left_ - n : 0;
        return whole;
    }

private:
    QIODevice& file_;
    int64_t left_;
};

// Both parts brought to their lengths as SetCompLength does (the imaginary part takes
// the real part's axis when the length changes). The imaginary part is also resized
// when only its own length differs - a one-part file leaves it empty - so that samples
// read into it never run past its end. It goes first so that its old samples are
// released before the real part grows.
void ResizeParts(TWaveData& engine, TCompSignal& comp, int32_t n, int32_t imN)
{
    const bool changed = comp.Re->Count != n;
    if (comp.Im) engine.SetLength(comp.Im, imN);
    engine.SetLength(comp.Re, n);
    if (changed && comp.Im) {
        comp.Im->SampleRate = comp.Re->SampleRate;
        comp.Im->XStep = comp.Re->XStep;
        comp.Im->XOrigin = comp.Re->XOrigin;
    }
}

void SetAxis(TSignal& re, const THeader& h)
{
    if (h.Step == 0) {
        re.SampleRate = h.Rate;
        re.XStep = 0;
        re.XOrigin = h.XOrigin;
    } else {
        re.SampleRate = 0;
        re.XStep = h.Step;
        re.XOrigin = h.Rate;
    }
}

void ReadInterleaved(TSampleReader& in, TCompSignal& comp, int64_t frame, int32_t pairs)
{
    if (frame <= 0) return;  // no frame length: nothing can be split into parts
    float* im = comp.Im ? comp.Im->Data : nullptr;
    for (int64_t pos = 0;; pos += frame) {
        const int64_t room = std::min<int64_t>(frame, pairs - pos);
        in.Read(comp.Re->Data + pos, room);
        if (in.Read(im ? im + pos : nullptr, room) < frame) return;
    }
}

// The samples per part that a record gets: what the header promises, unless that is more
// than the file holds and more than a cut-short file is made whole for, or the zeros it
// takes are beyond what the engine's budget has left.
int32_t RecordLength(uint32_t count, int parts, int64_t fileSamples, int64_t budgetLeft)
{
    const int64_t zeros = int64_t(count) * parts - fileSamples;
    if (int64_t(count) <= fileSamples ||
        (int64_t(count) <= kMaxZeroFilled && zeros <= budgetLeft))
        return int32_t(std::min<int64_t>(count, INT32_MAX));
    return int32_t(std::min<int64_t>(fileSamples, INT32_MAX));
}

} // namespace

int ReadSig(TWaveData& engine, const QString& fileName, TCompSignal& comp)
{
    if (!comp.Re) return -2;
    // A FIFO or device would block the open or the reads for good.
    if (!QFileInfo(fileName).isFile()) return -2;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return -2;
    return ReadSig(engine, file, fileName, comp);
}

int ReadSig(TWaveData& engine, QIODevice& file, const QString& fileName, TCompSignal& comp)
{
    if (!comp.Re || !file.isReadable()) return -2;
    uchar raw[kHeaderBytes] = {};
    file.read(reinterpret_cast<char*>(raw), kHeaderBytes);
    const THeader h = ParseHeader(raw);
    // The header is judged whole before the record is touched: a rejected file leaves
    // the caller's record as it was.
    if (h.Magic != kMagic || (h.Format & kSampleMask) != kFloat32) {
        ShowFormatError(fileName, h.Format);
        return -2;
    }

    const int64_t size = file.size();
    const int64_t dataBytes = std::max<int64_t>(size - int64_t(h.HeaderSize), 0);
    const int64_t fileSamples = dataBytes / int64_t(sizeof(float));
    const bool interleaved = (h.Format & kInterleaved) != 0;
    if (dataBytes > 0) file.seek(h.HeaderSize);
    TSampleReader in(file, fileSamples);

    if (interleaved) {
        // The frame length only splits the stream; the parts hold what the file holds.
        const int32_t pairs = int32_t(std::min<int64_t>(dataBytes / 8, INT32_MAX));
        const int32_t frame = int32_t(std::min<int64_t>(h.Count, pairs));
        ResizeParts(engine, comp, frame, frame);
        SetAxis(*comp.Re, h);
        ResizeParts(engine, comp, pairs, pairs);
        ReadInterleaved(in, comp, h.Count, pairs);
    } else {
        const bool readIm = (h.Format & kPartsMask) == 2 && comp.Im;
        const int32_t count = RecordLength(h.Count, readIm ? 2 : 1, fileSamples,
                                           kZeroFillBudget - ZeroFilledElsewhere(engine, comp));
        ResizeParts(engine, comp, count, readIm ? count : 0);
        SetAxis(*comp.Re, h);
        comp.Re->ZeroTail = int32_t(count - in.Read(comp.Re->Data, count));
        if (readIm) comp.Im->ZeroTail = int32_t(count - in.Read(comp.Im->Data, count));
    }
    MarkChanged(comp.Re);
    MarkChanged(comp.Im);
    if (h.HeaderSize > 43) comp.Re->EdIzm = cp1251::ToUnicode(h.EdIzm, kUnitBytes);
    return 0;
}

int WriteSig(TWaveData& engine, const QString& fileName, const TCompSignal& comp)
{
    if (!comp.Re) return -2;
    TSafeFile file(fileName);
    if (!file.Open()) return -2;
    if (WriteSig(engine, file, comp) != 0) return -2;
    return file.Commit() ? 0 : -2;
}

namespace {

bool Put(QIODevice& file, const void* data, int64_t bytes)
{
    return file.write(static_cast<const char*>(data), bytes) == bytes;
}

} // namespace

int WriteSig(TWaveData& engine, QIODevice& file, const TCompSignal& comp)
{
    (void)engine;
    const TSignal* re = comp.Re;
    if (!re || !file.isWritable()) return -2;
    // An imaginary part with no samples (what a one-part file leaves) is no part.
    const TSignal* im = comp.Im && comp.Im->Count > 0 ? comp.Im : nullptr;

    THeader h;
    h.Magic = kMagic;
    h.HeaderSize = kHeaderBytes;
    h.Format = kFloat32 + (im ? 2 : 1);
    h.Count = uint32_t(std::max(re->Count, 0));
    // A record without a step is no spectrum: its origin goes where a reader looks.
    if (re->SampleRate != 0 || re->XStep == 0) {
        h.Rate = re->SampleRate;
        h.XOrigin = re->XOrigin;
    } else {
        h.Rate = float(re->XOrigin);
        h.Step = re->XStep;
    }
    const QByteArray unit = cp1251::FromUnicode(re->EdIzm.left(kUnitChars)).left(kUnitChars);
    std::memcpy(h.EdIzm, unit.constData(), size_t(unit.size()));

    uchar raw[kHeaderBytes];
    SerialiseHeader(h, raw);
    const int64_t count = h.Count;
    if (!Put(file, raw, kHeaderBytes) || !Put(file, re->Data, count * int64_t(sizeof(float))))
        return -2;
    if (!im) return 0;
    // A shorter imaginary part is completed with zeros, never read past its end.
    const int64_t own = std::min<int64_t>(im->Count, count);
    if (!Put(file, im->Data, own * int64_t(sizeof(float)))) return -2;
    static const char zeros[64 * 1024] = {};
    for (int64_t left = (count - own) * int64_t(sizeof(float)); left > 0;) {
        const int64_t put = std::min<int64_t>(left, sizeof zeros);
        if (!Put(file, zeros, put)) return -2;
        left -= put;
    }
    return 0;
}
