// Fuzz target: arbitrary bytes as an instrument's frame reply, through the preamble
// parser and the definite-length block reader, and as a client's input to the
// instrument simulator's command interpreter.
#include <QByteArray>
#include <cmath>

#include "fuzz/support/Support.h"
#include "instrument/FrameProtocol.h"
#include "tools/w5-instrument/SimInstrument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);

    if (const auto p = ParsePreamble(bytes)) {
        fuzz::Check(p->Count >= 1 && p->Count <= kMaxFrameSamples, "a preamble's count is in range");
        fuzz::Check(std::isfinite(p->X) && p->X > 0 && std::isfinite(p->Origin), "a preamble's numbers are finite");
        fuzz::Check(ParsePreamble(PreambleText(*p)).has_value(), "a preamble written again reads back");
    }

    for (const int64_t limit : {int64_t(0), int64_t(400), kMaxFrameSamples * 4}) {
        const TBlockHead head = ParseBlockHead(bytes.constData(), bytes.size(), limit);
        if (head.Result != TBlockHead::Ok) continue;
        fuzz::Check(head.DataBytes <= limit && head.DataBytes % 4 == 0, "a block is no longer than allowed");
        fuzz::Check(head.HeadBytes <= bytes.size(), "a head lies within the bytes");
        const int64_t have = std::min<int64_t>(head.DataBytes, bytes.size() - head.HeadBytes) / 4 * 4;
        const std::vector<float> x = DecodeSamples(bytes.constData() + head.HeadBytes, have);
        // A peer may pad the length with leading zeros ("#40020"), which our own head
        // never does: compare the data bytes after each block's own head.
        const QByteArray again = EncodeBlock(x.data(), int64_t(x.size()));
        const TBlockHead againHead = ParseBlockHead(again.constData(), again.size(), have);
        fuzz::Check(againHead.Result == TBlockHead::Ok, "our own block reads back");
        fuzz::Check(again.mid(againHead.HeadBytes) == bytes.mid(head.HeadBytes, have),
                    "samples encode back to their bytes");
    }

    // The simulator with no recorded frames: every command line is answered or refused.
    static TFrameLibrary frames(QStringLiteral("/nonexistent"));
    TSimInstrument sim(frames);
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray reply = sim.Execute(line.left(64 * 1024));
        fuzz::Check(reply.isEmpty() || reply.endsWith('\n'), "a reply ends with a line feed");
        fuzz::Check(reply.size() <= 64 + line.size() * 8, "a reply stays short without frames");
    }
    return 0;
}
