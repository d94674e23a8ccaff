// The simulated oscilloscope behind the simulator's socket: the settings it is sent,
// its error queue, and the frames it serves from the recorded ones, each channel's
// frames in turn (with their frame-to-frame drift) through its band limit.
//
// May include: the standard library, Qt Core, instrument/, tools/w5-instrument/.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <deque>
#include <vector>

#include "tools/w5-instrument/FrameLibrary.h"
#include "tools/w5-instrument/ScpiHeader.h"

class TSimInstrument {
public:
    static constexpr int kChannels = 4;      // the command set names four
    static constexpr int kErrorQueue = 20;   // entries kept, the last one then "Queue overflow"

    explicit TSimInstrument(TFrameLibrary& frames);

    // Runs the commands of one line (without its line feed); the reply to its queries,
    // joined by ";" and ended by a line feed, or nothing when it asked nothing.
    QByteArray Execute(const QByteArray& line);
    // An error of the connection's own, such as a line beyond the longest accepted.
    void PushError(int code, const char* text);

    double Timebase() const { return timebase_; }
    double Range(int channel) const { return range_[channel]; }

private:
    bool Run(const TScpiCommand& c, QByteArray& reply);
    bool RunChannel(const TScpiCommand& c, QByteArray& reply);
    bool RunFrames(const TScpiCommand& c, QByteArray& reply);
    bool RunOthers(const TScpiCommand& c, QByteArray& reply);
    // The samples channel n (1-based) serves next, band-limited; empty when it has none.
    std::vector<float> Samples(int n, float& rate);
    std::vector<float> Spectrum(int n, double& step);
    bool HasChannel(int n) const;
    void Advance(int n);
    void Reset();  // the settings as at power-on; the error queue stays

    TFrameLibrary& frames_;
    double timebase_ = 0.02;
    std::array<double, kChannels> range_{1, 1, 1, 1};
    std::array<bool, kChannels> on_{true, true, false, false};
    std::array<int, kChannels> band_{};      // index of FULL, B400, B200, B20
    std::array<bool, kChannels> math_{};
    std::array<int, kChannels> frame_{};
    QByteArray trigger_ = "CH1";
    bool running_ = true;
    std::deque<std::pair<int, QByteArray>> errors_;
};
