// Recorded frames written by the tests themselves, so that every sample is known, and
// the demo instrument started on them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "tests/common/WindowFixture.h"

// Sample k of frame `frame` of channel index `channel`.
using FrameSample = std::function<float(int channel, int frame, int k)>;

// Frames 0..9 of channel index `channel` for every range text, `count` samples each at
// 1000 samples per sweep.
void WriteChannelFrames(const QString& dataDir, int channel, int count, const FrameSample& sample,
                        const QStringList& ranges = {});

// Sample 0 of every frame tells channel and frame apart.
float FrameTag(int channel, int frame);

// The program folder of `w` gets a data folder with frames for both channels; then the
// start button is pressed, channel 2 switched on when asked, channel 1 selected and the
// first pass run.
void StartDemo(WindowFixture& w, bool twoChannels);
