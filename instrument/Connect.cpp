#include "instrument/Connect.h"

#include "instrument/Driver.h"
#include "instrument/InstrumentFrames.h"
#include "instrument/ScpiSocket.h"
#include "instrument/VisaLink.h"
#include "platform/Cp1251.h"

#include <algorithm>

namespace {

constexpr int32_t kIdSize = 256;

// An identification becomes the window's title: printable text, shorter than the buffer
// it is read into (a reply that fills it was cut, and is no identification either).
bool PrintableIdentity(const QString& id)
{
    if (id.isEmpty() || id.size() >= kIdSize) return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) { return c.isPrint(); });
}

// The driver keeps its own copy of the text, so ErrText stays valid once the link is gone.
int32_t Fail(TDrvRPU& drv, const QByteArray& why, int32_t code)
{
    drv.ReleaseLink();
    drv.KeepErrText(why);
    drv.Status = code;
    return code;
}

int32_t OpenSocket(const TSocketResource& where, TDrvRPU& drv, int timeoutMs)
{
    auto socket = std::make_unique<TScpiSocket>(timeoutMs);
    if (!socket->Connect(where))
        return Fail(drv, cp1251::FromUnicode(QStringLiteral("Устройство не найдено ") + where.Host
                                             + ":" + QString::number(where.Port) + "\n"
                                             + socket->ErrorText()),
                    kDrvNoTransport);
    socket->Attach(drv);
    drv.Socket = std::move(socket);
    return 1;
}

int32_t OpenLink(const QString& resource, TDrvRPU& drv)
{
    auto* link = new T_VISALINK;
    if (!link->Open(cp1251::FromUnicode(resource), &drv.Status, &drv.ErrText)) {
        // Message and code are copied out before the link that holds them is deleted.
        const QByteArray why = link->ErrMsg;
        const int32_t code = link->ErrState;
        delete link;
        return Fail(drv, why, code);
    }
    drv.Link = link;
    return 1;
}

// USB and GPIB need the VISA library: the link's own wording of its absence.
int32_t NoLibrary(const QString& resource, TDrvRPU& drv)
{
    T_VISALINK link;
    link.ResName = cp1251::FromUnicode(resource);
    link.CheckErr(kViErrorSystem, QString());
    return Fail(drv, link.ErrMsg, kDrvNoTransport);
}

// An address with its own port names a raw socket, which a VISA library opens in its
// SOCKET form.
QString VisaResource(const QString& resource, const std::optional<TSocketResource>& socket)
{
    if (!socket || ParseSocketResource(resource) || !socket->Host.size()
        || !resource.section(QStringLiteral("::"), 1, 1).contains(':'))
        return resource;
    return QStringLiteral("TCPIP::%1::%2::SOCKET").arg(socket->Host).arg(socket->Port);
}

// Reads the identification; the link's own error check has the say on failures.
int32_t Identify(TDrvRPU& drv)
{
    drv.ErrText = nullptr;
    drv.Status = -1;
    const QString id = drv.Link ? cp1251::ToUnicode(drv.Link->PutGet("*IDN?", kIdSize)).trimmed()
                                : drv.Query("*IDN?", kIdSize).trimmed();
    if (drv.ErrText || drv.Status < -1 || id.isEmpty()) {
        const QByteArray why = drv.ErrText ? QByteArray(drv.ErrText)
                                           : cp1251::FromUnicode(QStringLiteral("Нет ответа от устройства"));
        return Fail(drv, why, drv.Status < -1 ? drv.Status : kDrvReadFailed);
    }
    if (!PrintableIdentity(id))
        return Fail(drv, cp1251::FromUnicode(QStringLiteral("Ответ устройства не является идентификацией")),
                    kDrvReadFailed);
    drv.IdText = id;
    drv.Status = 1;
    return 1;
}

} // namespace

int32_t InstrumentInit(const QString& resource, TDrvRPU& drv, int socketTimeoutMs)
{
    drv.ReleaseLink();
    drv.ErrText = nullptr;
    drv.Status = -1;
    const std::optional<TSocketResource> socket = SocketForResource(resource);
    int32_t opened = 0;
    if (!T_VISALINK::LibraryAvailable())
        opened = socket ? OpenSocket(*socket, drv, socketTimeoutMs) : NoLibrary(resource, drv);
    else
        opened = OpenLink(VisaResource(resource, socket), drv);
    if (opened < 0) return opened;
    const int32_t identified = Identify(drv);
    if (identified > 0) ReadInstrumentOptions(drv);
    return identified;
}
