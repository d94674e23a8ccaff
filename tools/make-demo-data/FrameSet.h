// Which frames the demo instrument can ask for: every timebase step, and every input
// range that the range ladder or the automatic ranging reaches with these signals.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct TStepText {
    QString Text;  // as the step handler writes it into its field
    double Value;  // seconds or volts
};

// 2 мкс, 5 мкс, 10 мкс ... 10 мс, 20 мс.
std::vector<TStepText> DemoSweeps();
// 200 мВ, 400 мВ, 800 мВ, 1 В, 2 В, 4 В.
std::vector<TStepText> LadderRanges();
// The range text that the input-range handler writes for `volts`.
QString RangeText(double volts);
// A seed derived from a frame's name, so that every file has noise of its own and the
// same noise on every run.
uint32_t FrameSeed(const QString& name);

// Calls `visit` for every frame of every sweep at each range, starting with the ladder
// and adding each range the automatic ranging moves to, until nothing new turns up.
// `visit` receives the range, the sweep, the channel, the frame and its samples.
// Returns the ranges visited, or an empty list when they grow beyond `maxRanges`.
using TFrameVisit = std::function<void(const TStepText& range, const TStepText& sweep,
                                       int channel, int frame, const std::vector<float>&)>;
std::vector<TStepText> VisitFrames(const TFrameVisit& visit, int maxRanges);
