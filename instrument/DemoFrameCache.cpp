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
    const auto kept = frames_.constFind(path);
    const bool known = kept != frames_.constEnd();
    // A kept frame keeps its file's name as the system spells it: asked forty times a
    // second, encoding it anew would cost more than the check itself.
    const std::filesystem::path fresh = known ? std::filesystem::path() : NativePath(path);
    const std::filesystem::path& native = known ? kept->Native : fresh;
    const TFileStamp stamp = FileStampOf(native);
    if (!stamp.exists) return QFileInfo::exists(path) && ReadFile(path, buf);
    if (known && kept->Stamp == stamp) {
        PutDemoFrame(kept->Data.data(), int32_t(kept->Data.size()), kept->Rate, buf);
        return true;
    }
    if (!ReadFile(path, buf)) return false;
    if (FileStampOf(native) != stamp) return true;
    Frame frame{native, stamp, buf->Data, buf->Rate};
    if (frames_.size() >= kMostFrames) frames_.clear();
    frames_.insert(path, std::move(frame));
    return true;
}

bool TDemoFrameCache::ReadFile(const QString& path, std::unique_ptr<TDemoBuf>& buf)
{
    ++filesRead_;
    return ReadDemoFrame(path, buf);
}
