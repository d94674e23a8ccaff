/*
 * Converts the protocol's preambles and sample blocks between bytes and values, with no input or
 * output of its own and no shared state. The parsers take what a peer sent and refuse it as a
 * whole when one part is wrong, so a caller can size its buffers from their results.
 * ParseBlockHead can be called again on a growing prefix of the same reply until it decides.
 * DecodeSamples checks nothing: its length should come from a head that passed.
 */
#include "instrument/FrameProtocol.h"

#include <QList>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

bool PrintableAscii(const QByteArray& text)
{
    for (const char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::optional<double> Finite(const QByteArray& text)
{
    bool ok = false;
    const double x = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(x)) return std::nullopt;
    return x;
}

} // namespace

std::optional<TPreamble> ParsePreamble(const QByteArray& text)
{
    QByteArray line = text;
    if (line.endsWith('\n')) line.chop(1);
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() != 4) return std::nullopt;
    bool ok = false;
    const qlonglong count = fields[0].trimmed().toLongLong(&ok);
    if (!ok || count < 1 || count > kMaxFrameSamples) return std::nullopt;
    const auto x = Finite(fields[1]);
    const auto origin = Finite(fields[2]);
    if (!x || !(*x > 0) || !origin) return std::nullopt;
    QByteArray unit = fields[3].trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (unit.size() >= 2 && unit.startsWith('"') && unit.endsWith('"')) unit = unit.mid(1, unit.size() - 2);
    if (unit.size() > 11 || !PrintableAscii(unit)) return std::nullopt;
    return TPreamble{count, *x, *origin, QString::fromLatin1(unit)};
}

QByteArray PreambleText(const TPreamble& p)
{
    // Seventeen significant digits bring a double back unchanged when the text is parsed again.
    return QByteArray::number(p.Count) + ',' + QByteArray::number(p.X, 'g', 17) + ','
           + QByteArray::number(p.Origin, 'g', 17) + ",\"" + p.Unit.toLatin1() + '"';
}

TBlockHead ParseBlockHead(const char* data, int64_t size, int64_t maxBytes)
{
    TBlockHead head;
    if (size < 1) return head;
    if (data[0] != '#') return {TBlockHead::Bad, 0, 0};
    if (size < 2) return head;
    const char d = data[1];
    if (d < '1' || d > '9') return {TBlockHead::Bad, 0, 0};
    const int digits = d - '0';
    // With "#410" the digit promises four length digits and two are there: NeedMore. "#41024"
    // gives 6 head bytes and 1024 data bytes. A wrong character is refused at once instead of
    // waiting for the rest.
    if (size < 2 + digits) {
        for (int64_t k = 2; k < size; ++k)
            if (data[k] < '0' || data[k] > '9') return {TBlockHead::Bad, 0, 0};
        return head;
    }
    int64_t length = 0;
    for (int k = 0; k < digits; ++k) {
        const char c = data[2 + k];
        if (c < '0' || c > '9') return {TBlockHead::Bad, 0, 0};
        length = length * 10 + (c - '0');  // nine digits stay far inside int64
    }
    if (length > maxBytes || length % 4 != 0) return {TBlockHead::Bad, 0, 0};
    return {TBlockHead::Ok, 2 + digits, length};
}

std::vector<float> DecodeSamples(const char* data, int64_t bytes)
{
    std::vector<float> samples(static_cast<size_t>(bytes / 4));
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = qFromLittleEndian<float>(data + 4 * k);
    return samples;
}

QByteArray EncodeBlock(const float* samples, int64_t count)
{
    // Three samples take 12 bytes, so the head is "#212" and the block 16 bytes long.
    const QByteArray length = QByteArray::number(count * 4);
    QByteArray block = '#' + QByteArray::number(length.size()) + length;
    const qsizetype head = block.size();
    block.resize(head + count * 4);
    for (int64_t k = 0; k < count; ++k) qToLittleEndian<float>(samples[k], block.data() + head + 4 * k);
    return block;
}
