#include "instrument/Driver.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "instrument/FrameProtocol.h"
#include "instrument/ScpiSocket.h"
#include "instrument/VisaLink.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/Formats.h"
#include "wavelib/Engine.h"

namespace {

QByteArray Bytes(const QString& text) { return cp1251::FromUnicode(text); }

// A reply less one trailing line feed.
QString ReplyText(const char* data, int n)
{
    if (n > 0 && data[n - 1] == '\n') --n;
    return cp1251::ToUnicode(QByteArray(data, n));
}

// The reply's number; an empty reply or one that is no number reads as 0, since a
// garbled reply must not stop the caller.
double ReplyNumber(const QString& reply)
{
    try {
        const double x = TextToFloat(reply.trimmed(), 0);
        return std::isfinite(x) ? x : 0;
    } catch (const EConvertError&) {
        return 0;
    }
}

constexpr int kQueryAttempts = 4;

// A reply less one trailing line feed, still in code page 1251.
QByteArray LessLineFeed(QByteArray reply)
{
    if (reply.endsWith('\n')) reply.chop(1);
    return reply;
}

} // namespace

TDrvRPU::TDrvRPU() = default;

TDrvRPU::~TDrvRPU() { ReleaseLink(); }

int TDrvRPU::ReplyWaitMs() const
{
    return std::clamp(RunInterval() + kReplyAllowanceMs, kReplyAllowanceMs, kReplyCeilingMs);
}

void TDrvRPU::ReleaseLink()
{
    Spectrum = false;
    delete Link;
    Link = nullptr;
    if (Socket) {
        Socket->Detach(*this);
        Socket.reset();
    }
}

void TDrvRPU::KeepErrText(const QByteArray& text)
{
    ownErrText_ = text;
    ErrText = ownErrText_.constData();
}

QString TDrvRPU::CommandText(const QString& command, const QString& suffix,
                             std::optional<double> value)
{
    if (!value) return command;
    QString text = command + " " + FloatToStr(*value) + suffix;
    // The instrument reads a point, whatever the user's locale writes.
    text.replace(',', '.');
    return text;
}

int32_t TDrvRPU::SendCmd(const QString& command, const QString& suffix,
                         std::optional<double> value)
{
    if (Link) return Link->PutCmd(Bytes(CommandText(command, suffix, value))) ? kDrvOk : kDrvWriteFailed;
    if (!Transport) return kDrvNoTransport;
    QByteArray text = Bytes(CommandText(command, suffix, value));
    const int32_t result = Transport(kTransportWrite, text.data(), TransportData);
    return result < 0 ? result : kDrvOk;
}

int32_t TDrvRPU::ReadReply(const QString& command, char* buffer, int32_t size)
{
    if (Link) return Link->GetBuf(Bytes(command), buffer, size, ReadPause);
    if (!Transport) return kDrvNoTransport;
    if (ReadPause != 0) QThread::msleep(static_cast<unsigned long>(std::abs(ReadPause)));
    const QByteArray text = Bytes(command);
    TTransportRead request{text.isEmpty() ? nullptr : text.constData(), buffer,
                           std::abs(size)};
    return Transport(kTransportRead, &request, TransportData);
}

// Up to four attempts, a pause of a third of the run interval between them; after the
// fourth failure the instrument's own error queue is read and shown with the error.
QString TDrvRPU::LinkQuery(const QString& command, int32_t size)
{
    const QByteArray text = Bytes(command);
    for (int attempt = 1;; ++attempt) {
        ErrText = nullptr;
        const QByteArray reply = LessLineFeed(Link->PutGet(text, size));
        if (!ErrText) return cp1251::ToUnicode(reply);
        if (attempt == kQueryAttempts) {
            const QByteArray error(ErrText);
            const QByteArray queue = Link->PutGet(":SYST:ERR?", 100);
            const QString shown = cp1251::ToUnicode(error + "\n" + queue);
            dialogs::ShowError(shown);
            return shown;
        }
        QThread::msleep(static_cast<unsigned long>(std::max(0, RetryPauseMs())));
    }
}

QString TDrvRPU::Query(const QString& command, int32_t size)
{
    if (Link) return LinkQuery(command, size);
    if (!Transport) return QString::number(kDrvNoTransport);
    std::vector<char> buffer(static_cast<size_t>(std::abs(size)));
    const int32_t n = ReadReply(command, buffer.data(), static_cast<int32_t>(buffer.size()));
    if (n <= 0) {
        Status = n;
        return QString();
    }
    // A transport that claims more bytes than the buffer holds is not believed.
    return ReplyText(buffer.data(), std::min<int32_t>(n, static_cast<int32_t>(buffer.size())));
}

QString TDrvRPU::QueryNumber(const QString& command, double* value)
{
    const double x = ReplyNumber(Query(command, 80));
    if (value) *value = x;
    return FormatWithPrefix(x, 3, true);
}

int32_t TDrvRPU::ReadBlock(const QString& command, QByteArray& data, int64_t maxBytes)
{
    data.clear();
    maxBytes = std::clamp<int64_t>(maxBytes, 0, kMaxFrameSamples * 4);
    if (Socket) return Socket->ReadBlock(Bytes(command).constData(), data, maxBytes);
    if (!Link) return kDrvNoTransport;
    // A VISA read returns the whole reply: room for the longest head, the data and the
    // line feed.
    QByteArray reply(static_cast<qsizetype>(maxBytes + 16), Qt::Uninitialized);
    const int32_t n = Link->GetBuf(Bytes(command), reply.data(), static_cast<int32_t>(reply.size()), ReadPause);
    if (n < 0) return n;
    const TBlockHead head = ParseBlockHead(reply.constData(), n, maxBytes);
    if (head.Result != TBlockHead::Ok || head.HeadBytes + head.DataBytes > n) {
        KeepErrText(Bytes(QStringLiteral("Неверный блок данных от устройства")));
        Status = kDrvReadFailed;
        return kDrvReadFailed;
    }
    data = reply.mid(head.HeadBytes, static_cast<qsizetype>(head.DataBytes));
    return static_cast<int32_t>(head.DataBytes);
}
