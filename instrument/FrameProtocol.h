// The frames of this product's instrument protocol, as both ends write and read them:
// the preamble of a waveform or spectrum ("count,x,origin,unit") and the IEEE 488.2
// definite-length block ("#" + digit + length + bytes) of little-endian float32 samples.
//
// May include: the standard library, Qt Core.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The largest frame either end accepts: 16 Mi samples, 64 MiB of block.
inline constexpr int64_t kMaxFrameSamples = int64_t(1) << 24;

// One preamble: the sample count, the x step's meaning given by the query (the sampling
// rate in Hz for a waveform, the bin spacing in Hz for a spectrum), the x origin and the
// unit ("V" or "DBM").
struct TPreamble {
    int64_t Count = 0;
    double X = 0;
    double Origin = 0;
    QString Unit;
};

// None unless the text holds four fields: a count of 1 .. kMaxFrameSamples, a finite x
// above 0, a finite origin and a unit of at most 11 printable ASCII characters (quotes
// round it are dropped). A trailing line feed is allowed.
std::optional<TPreamble> ParsePreamble(const QByteArray& text);
QByteArray PreambleText(const TPreamble& preamble);

// The head of a definite-length block at the start of `data`.
struct TBlockHead {
    enum State { NeedMore, Bad, Ok };
    State Result = NeedMore;
    int HeadBytes = 0;     // "#", the digit and the length's digits
    int64_t DataBytes = 0; // the length the head announces
};

// Ok with the head's size and the announced length; NeedMore while the bytes so far can
// still begin a head; Bad for anything else: no "#", the indefinite form "#0", a length
// that is no number, above `maxBytes`, or no whole number of float32 samples.
TBlockHead ParseBlockHead(const char* data, int64_t size, int64_t maxBytes);

// The samples of a block's data bytes (their count a multiple of four).
std::vector<float> DecodeSamples(const char* data, int64_t bytes);
// "#" + digit + length + the samples' bytes, little-endian, with no line feed.
QByteArray EncodeBlock(const float* samples, int64_t count);
