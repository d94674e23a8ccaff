// The demo instrument: a fixed identification and recorded frames played back from
// signal files in the data folder.
//
// May include: the standard library, Qt Core, wavelib/ (the signal file reader).
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

inline const char* const kDemoIdText = "КВАРТОН DEMO_W5-203/2";
inline constexpr int kDemoFrames = 10;

// The samples of the last frame read for one channel.
struct TDemoBuf {
    std::vector<float> Data;  // keeps its block while the count stays the same
    int32_t Count = 0;
    float Rate = 0;           // the frame's sampling rate
    double XStep = 0;         // Hz per bin of a spectrum an instrument delivered, else 0
};

// sweep + "&" + range + "!" + channel + "." + frame, for example "20 мс&1 В!0.3".
QString DemoFrameName(const QString& sweep, const QString& range, int channel, int frame);
// The path of a frame in `folder`, or an empty text when the sweep or range text would
// lead out of the folder (a path separator or "..").
QString DemoFramePath(const QString& folder, const QString& sweep, const QString& range,
                      int channel, int frame);

// Reads the first part of the signal file `path` into `buf`, creating it on first use;
// the block is replaced only when the count changes. False, with `buf` untouched, when
// the file cannot be read or holds no time signal with at least one sample.
bool ReadDemoFrame(const QString& path, std::unique_ptr<TDemoBuf>& buf);
// The samples of a frame into `buf`, as a successful read leaves them: the block is
// replaced only when the count changes.
void PutDemoFrame(const float* data, int32_t count, float rate, std::unique_ptr<TDemoBuf>& buf);
// The same from an open device; `name` only names it in messages.
bool ReadDemoFrame(QIODevice& device, const QString& name, std::unique_ptr<TDemoBuf>& buf);
