#include "instrument/DemoFrameCache.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Two channels of ten frames at one timebase step and range, with room for a few
// changes of either; a frame is 1000 samples.
constexpr qsizetype kMostFrames = 64;

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

bool TDemoFrameCache::Read(const QString& path, std::unique_ptr<TDemoBuf>& buf)
{
    const TFileStamp stamp = FileStampOf(NativePath(path));
    if (!stamp.exists) return QFileInfo::exists(path) && ReadFile(path, buf);
    const auto kept = frames_.constFind(path);
    if (kept != frames_.constEnd() && kept->Stamp == stamp) {
        PutDemoFrame(kept->Data.data(), int32_t(kept->Data.size()), kept->Rate, buf);
        return true;
    }
    if (!ReadFile(path, buf)) return false;
    if (FileStampOf(NativePath(path)) == stamp) {
        if (frames_.size() >= kMostFrames) frames_.clear();
        frames_.insert(path, Frame{stamp, buf->Data, buf->Rate});
    }
    return true;
}

bool TDemoFrameCache::ReadFile(const QString& path, std::unique_ptr<TDemoBuf>& buf)
{
    ++filesRead_;
    return ReadDemoFrame(path, buf);
}
