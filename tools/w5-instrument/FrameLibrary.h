// The recorded frames the simulator serves: the demo instrument's data folder, indexed
// by timebase, input range and channel. A setting between the recorded ones is served
// by the nearest recording (timebase first, then range, on a logarithmic scale).
//
// May include: the standard library, Qt Core, instrument/.
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "instrument/Demo.h"

// "20 мс" -> 0.02, "200 мВ" -> 0.2: a number, a blank, a metric prefix and the unit.
std::optional<double> UnitValue(const QString& text, const QString& unit);

class TFrameLibrary {
public:
    explicit TFrameLibrary(const QString& folder);
    // Recordings found; 0 means the folder holds none.
    int Settings() const { return static_cast<int>(settings_.size()); }
    int Channels() const { return channels_; }
    // Frame `frame` (0 .. kDemoFrames - 1) of `channel` nearest to the sweep time and
    // range, or none when it cannot be read.
    const TDemoBuf* Frame(int channel, double sweepSeconds, double rangeVolts, int frame);

private:
    struct Setting {
        QString Sweep, Range;
        double Seconds = 0, Volts = 0;
    };
    const Setting* Nearest(double seconds, double volts) const;

    QString folder_;
    std::vector<Setting> settings_;
    int channels_ = 0;
    QHash<QString, std::shared_ptr<TDemoBuf>> read_;
};
