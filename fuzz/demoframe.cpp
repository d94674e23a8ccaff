// The demo instrument's frame loader on an arbitrary frame file. One buffer serves every
// input, as a channel's buffer serves every frame; what it takes must be a frame the
// window can show.
#include <QBuffer>
#include <cmath>

#include "fuzz/support/Support.h"
#include "instrument/Demo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<TDemoBuf> buf;
    QByteArray bytes = fuzz::Bytes(data, size);
    if (fuzz::PromisesHugeRecord(bytes)) return 0;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const int32_t before = buf ? buf->Count : -1;
    if (!ReadDemoFrame(device, QStringLiteral("20 мс&1 В!0.0"), buf)) {
        fuzz::Check((buf ? buf->Count : -1) == before, "a refused frame leaves the buffer");
        return 0;
    }
    fuzz::Check(buf && buf->Count > 0 && size_t(buf->Count) == buf->Data.size(), "frame length");
    fuzz::Check(std::isfinite(buf->Rate) && buf->Rate > 0, "frame rate");
    return 0;
}
