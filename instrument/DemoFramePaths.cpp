#include "instrument/DemoFramePaths.h"

QString TDemoFramePaths::Path(const QString& folder, const QString& sweep, const QString& range,
                              int channel, int frame)
{
    if (channel < 0 || channel >= kChannels || frame < 0 || frame >= kDemoFrames)
        return DemoFramePath(folder, sweep, range, channel, frame);
    if (paths_.empty() || folder != folder_ || sweep != sweep_ || range != range_) {
        folder_ = folder;
        sweep_ = sweep;
        range_ = range;
        paths_.assign(size_t(kChannels * kDemoFrames), QString());
    }
    QString& path = paths_[size_t(channel * kDemoFrames + frame)];
    // A path that leads out of the folder is empty: it is worked out again each time.
    if (path.isEmpty()) path = DemoFramePath(folder, sweep, range, channel, frame);
    return path;
}
