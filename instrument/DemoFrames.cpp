#include "instrument/Demo.h"

#include <QDir>
#include <algorithm>
#include <cmath>

#include "wavelib/Engine.h"

namespace {

// The sweep and range texts come from edit fields that a loaded parameter file can set;
// a text that names another folder must not lead the reader there.
bool StaysInFolder(const QString& text)
{
    return !text.contains('/') && !text.contains('\\') && !text.contains(QStringLiteral(".."));
}

} // namespace

QString DemoFrameName(const QString& sweep, const QString& range, int channel, int frame)
{
    return sweep + "&" + range + "!" + QString::number(channel) + "." + QString::number(frame);
}

QString DemoFramePath(const QString& folder, const QString& sweep, const QString& range,
                      int channel, int frame)
{
    if (!StaysInFolder(sweep) || !StaysInFolder(range)) return QString();
    return QDir(folder).filePath(DemoFrameName(sweep, range, channel, frame));
}

bool ReadDemoFrame(const QString& path, std::unique_ptr<TDemoBuf>& buf)
{
    TWaveData engine;
    TCompSignal comp = engine.AddCompSignal(0);
    if (ReadSig(engine, path, comp) != 0) return false;
    const TSignal& re = *comp.Re;
    // An empty frame or one without a sampling rate would leave the channel's records
    // with nothing to show or a time axis of zero length.
    if (re.Count <= 0 || !(re.SampleRate > 0) || !std::isfinite(re.SampleRate)) return false;
    if (!buf) buf = std::make_unique<TDemoBuf>();
    const auto count = static_cast<size_t>(re.Count);
    if (buf->Data.size() != count) buf->Data = std::vector<float>(count);
    std::copy_n(re.Data, count, buf->Data.begin());
    buf->Count = re.Count;
    buf->Rate = re.SampleRate;
    return true;
}
