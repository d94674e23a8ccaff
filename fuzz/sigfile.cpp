// The signal-file reader on arbitrary bytes. What it accepts must be a whole record, and
// writing that record and reading it again must give it back (a second cycle changes
// nothing, the unit text included).
#include <QBuffer>
#include <cstring>

#include "fuzz/support/Support.h"
#include "wavelib/Engine.h"

namespace {

// Beyond this the write-and-read-again costs more than an input may take.
constexpr int32_t kMaxRoundTrip = 1 << 20;

bool SameSamples(const TSignal* a, const TSignal* b)
{
    const int32_t n = a ? a->Count : 0;
    if (n != (b ? b->Count : 0)) return false;
    return n == 0 || std::memcmp(a->Data, b->Data, size_t(n) * sizeof(float)) == 0;
}

bool SameAxis(const TSignal& a, const TSignal& b)
{
    return std::memcmp(&a.SampleRate, &b.SampleRate, sizeof a.SampleRate) == 0 &&
           std::memcmp(&a.XStep, &b.XStep, sizeof a.XStep) == 0 &&
           std::memcmp(&a.XOrigin, &b.XOrigin, sizeof a.XOrigin) == 0;
}

bool Read(TWaveData& engine, QByteArray bytes, TCompSignal& comp)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadSig(engine, buffer, QStringLiteral("fuzz.sigs"), comp) == 0;
}

QByteArray Written(TWaveData& engine, const TCompSignal& comp)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    fuzz::Check(WriteSig(engine, buffer, comp) == 0, "WriteSig to memory");
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    if (fuzz::PromisesHugeRecord(bytes)) return 0;
    TWaveData engine;
    TCompSignal first = engine.AddCompSignal(3);
    if (!Read(engine, bytes, first)) return 0;
    const TSignal& re = *first.Re;
    fuzz::Check(re.Count >= 0 && (first.Im->Count == 0 || first.Im->Count == re.Count),
                "part lengths");
    if (re.Count > kMaxRoundTrip) return 0;

    TCompSignal second = engine.AddCompSignal(0);
    fuzz::Check(Read(engine, Written(engine, first), second), "reading what was written");
    fuzz::Check(SameSamples(first.Re, second.Re) && SameSamples(first.Im, second.Im), "samples");
    fuzz::Check(SameAxis(re, *second.Re), "x axis");

    const QByteArray again = Written(engine, second);
    TCompSignal third = engine.AddCompSignal(0);
    fuzz::Check(Read(engine, again, third) && Written(engine, third) == again, "second cycle");
    return 0;
}
