// The paths of the recorded frames of one sweep and range, each built once: the cycle
// asks for one per channel forty times a second, and building it (two folder checks, five
// joins) cost more than taking the frame's samples from memory.
//
// May include: the standard library, Qt Core, instrument/Demo.h.
#pragma once

#include <QString>
#include <vector>

#include "instrument/Demo.h"

class TDemoFramePaths {
public:
    // DemoFramePath(folder, sweep, range, channel, frame).
    QString Path(const QString& folder, const QString& sweep, const QString& range, int channel,
                 int frame);

private:
    static constexpr int kChannels = 2;
    QString folder_, sweep_, range_;
    std::vector<QString> paths_;  // by channel * kDemoFrames + frame; empty: not built yet
};
