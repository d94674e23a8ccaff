#include "instrument/Demo.h"

#include <algorithm>
#include <cmath>

#include "wavelib/Engine.h"

namespace {

// The timebase records 1000 samples per sweep of 2 мкс .. 20 мс, 5e4 .. 5e8 Hz; more
// than four orders of magnitude beyond either end no recorded frame can be.
constexpr float kMinFrameRate = 1.0f;
constexpr float kMaxFrameRate = 1e13f;

// The sweep and range texts come from edit fields that a loaded parameter file can set;
// a text that names another folder must not lead the reader there.
bool StaysInFolder(const QString& text)
{
    return !text.contains('/') && !text.contains('\\') && !text.contains(QStringLiteral(".."));
}

// QDir(folder).filePath(name) for a name that stays in the folder, without building a
// QDir for each of the forty frames a second: one trailing separator goes, and an
// empty folder is the current one.
QString InFolder(const QString& folder, const QString& name)
{
    QString dir = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + name;
}

bool TakeFrame(const TCompSignal& comp, std::unique_ptr<TDemoBuf>& buf)
{
    const TSignal& re = *comp.Re;
    // An empty frame or one without a sampling rate would leave the channel's records
    // with nothing to show or a time axis of zero length; a rate far outside what any
    // timebase step records at would make the rulers and saved texts nonsense.
    if (re.Count <= 0 || !(re.SampleRate >= kMinFrameRate && re.SampleRate <= kMaxFrameRate))
        return false;
    PutDemoFrame(re.Data, re.Count, re.SampleRate, buf);
    return true;
}

} // namespace

void PutDemoFrame(const float* data, int32_t count, float rate, std::unique_ptr<TDemoBuf>& buf)
{
    if (!buf) buf = std::make_unique<TDemoBuf>();
    const auto n = static_cast<size_t>(count);
    if (buf->Data.size() != n) buf->Data = std::vector<float>(n);
    std::copy_n(data, n, buf->Data.begin());
    buf->Count = count;
    buf->Rate = rate;
    buf->XStep = 0;
}

QString DemoFrameName(const QString& sweep, const QString& range, int channel, int frame)
{
    return sweep + "&" + range + "!" + QString::number(channel) + "." + QString::number(frame);
}

QString DemoFramePath(const QString& folder, const QString& sweep, const QString& range,
                      int channel, int frame)
{
    if (!StaysInFolder(sweep) || !StaysInFolder(range)) return QString();
    return InFolder(folder, DemoFrameName(sweep, range, channel, frame));
}

bool ReadDemoFrame(const QString& path, std::unique_ptr<TDemoBuf>& buf)
{
    TWaveData engine;
    TCompSignal comp = engine.AddCompSignal(0);
    return ReadSig(engine, path, comp) == 0 && TakeFrame(comp, buf);
}

bool ReadDemoFrame(QIODevice& device, const QString& name, std::unique_ptr<TDemoBuf>& buf)
{
    TWaveData engine;
    TCompSignal comp = engine.AddCompSignal(0);
    return ReadSig(engine, device, name, comp) == 0 && TakeFrame(comp, buf);
}
