// Fuzz target: arbitrary bytes as the instrument's reply to a query, through the
// driver's reading of text replies and of numbers with a metric prefix. The transport
// also claims more bytes than it wrote on every other input, as a faulty one might.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "fuzz/support/Support.h"
#include "instrument/Driver.h"

namespace {

QByteArray g_reply;
bool g_overclaim = false;

int32_t ReplyTransport(int32_t code, void* argument, int32_t)
{
    if (code != kTransportRead) return kDrvOk;
    auto* request = static_cast<TTransportRead*>(argument);
    const int32_t n = std::min<int32_t>(int32_t(g_reply.size()), request->Size);
    std::memcpy(request->Buffer, g_reply.constData(), size_t(std::max(n, 0)));
    return g_overclaim ? request->Size + 1000 : n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_reply = fuzz::Bytes(data, size);
    g_overclaim = size % 2 == 1;
    TDrvRPU drv;
    drv.Transport = ReplyTransport;
    for (const int32_t bufferSize : {1, 16, 255, 4096}) {
        const QString text = drv.Query(QStringLiteral("*IDN?"), bufferSize);
        fuzz::Check(text.size() <= bufferSize, "a reply is never longer than its buffer");
    }
    double value = 0;
    const QString number = drv.QueryNumber(QStringLiteral(":TIM:RANG?"), &value);
    fuzz::Check(std::isfinite(value), "a number read from a reply is finite");
    fuzz::Check(number.size() < 64, "a number's text stays short");
    return 0;
}
