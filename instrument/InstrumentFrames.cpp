/*
 * Fetches one frame from the connected instrument in two steps, preamble then block, and puts it
 * in the caller's buffer only after both agree. The preamble's count sets the byte limit for the
 * block query, so the order is fixed. Failures are left in the driver's ErrText and Status, which
 * are reset before the first query.
 */
#include "instrument/InstrumentFrames.h"

#include <QList>

#include "instrument/Driver.h"
#include "instrument/FrameProtocol.h"
#include "instrument/VisaLink.h"
#include "platform/Cp1251.h"

namespace {

// Returns the frame reader's -1 while Status keeps the driver's own code, so a caller can return
// the result directly.
int Refuse(TDrvRPU& drv, const QString& why)
{
    drv.KeepErrText(cp1251::FromUnicode(why));
    drv.Status = kDrvReadFailed;
    return -1;
}

QString Base(int n, bool spectrum) { return (spectrum ? QStringLiteral(":CALC:MATH%1") : QStringLiteral(":WAV%1")).arg(n); }

// A failed query leaves its reason in ErrText; one that gave nothing says so itself.
int Failed(TDrvRPU& drv)
{
    if (drv.ErrText && *drv.ErrText) return -1;
    return Refuse(drv, QStringLiteral("Нет ответа от устройства"));
}

} // namespace

QString FramePreambleQuery(int n, bool spectrum) { return Base(n, spectrum) + QStringLiteral(":PRE?"); }
QString FrameDataQuery(int n, bool spectrum) { return Base(n, spectrum) + QStringLiteral(":DATA?"); }

int ReadInstrumentFrame(TDrvRPU& drv, int n, bool spectrum, std::unique_ptr<TDemoBuf>& buf)
{
    if (!drv.HasLink()) return Refuse(drv, QStringLiteral("Нет связи с устройством"));
    // A successful query over the socket clears neither field, so an earlier failure would be
    // taken for this one's.
    drv.ErrText = nullptr;
    drv.Status = 1;
    const QString text = drv.Query(FramePreambleQuery(n, spectrum), 256);
    // After its last attempt LinkQuery returns the error's text as if it were a reply, so the
    // driver's state is tested before the text is parsed.
    if (drv.Status < 0 || drv.ErrText) return Failed(drv);
    const auto preamble = ParsePreamble(cp1251::FromUnicode(text));
    if (!preamble) return Refuse(drv, QStringLiteral("Неверная преамбула от устройства: ") + text.left(64));
    QByteArray data;
    const int32_t got = drv.ReadBlock(FrameDataQuery(n, spectrum), data, preamble->Count * 4);
    if (got < 0) return Failed(drv);
    // A count of 1000 allows 4000 bytes: ReadBlock refuses a longer block, and a shorter one, say
    // 3996 bytes, is refused here.
    if (got != preamble->Count * 4)
        return Refuse(drv, QStringLiteral("Длина блока данных не совпадает с преамбулой"));
    const std::vector<float> samples = DecodeSamples(data.constData(), got);
    const auto count = static_cast<int32_t>(samples.size());
    if (spectrum) {
        PutDemoFrame(samples.data(), count, 0, buf);
        buf->XStep = preamble->X;
    } else {
        PutDemoFrame(samples.data(), count, static_cast<float>(preamble->X), buf);
    }
    return 1;
}

void ReadInstrumentOptions(TDrvRPU& drv)
{
    drv.Spectrum = false;
    QByteArray options;
    if (drv.Link) {
        // Asked of the link directly: a refusal is no failure of the link, and its first
        // real error keeps the "not found" wording.
        const int32_t state = drv.Link->ErrState;
        options = drv.Link->PutGet("*OPT?", 256);
        drv.Link->ErrState = state;
    } else {
        options = cp1251::FromUnicode(drv.Query(QStringLiteral("*OPT?"), 256));
    }
    // An unanswered question about options must not look like a failed link to later code.
    drv.ErrText = nullptr;
    drv.Status = 1;
    // Whole options are compared: "0, fft" sets the flag, "FFT2" does not.
    for (const QByteArray& option : options.trimmed().split(','))
        if (option.trimmed().toUpper() == "FFT") drv.Spectrum = true;
}
