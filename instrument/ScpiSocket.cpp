/*
 * Carries the driver's commands and replies over one TCP connection with blocking waits, needing
 * no event loop. Attach puts the static Transport function and the socket's number into the
 * driver; each call then finds the object in the shared `sockets` map and goes on to Write or
 * Read. Connect has to succeed first, since Write refuses a socket that is not connected. A read
 * that carries a command passes through Write too, so stale input is dropped before the reply is
 * awaited.
 */
#include "instrument/ScpiSocket.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "instrument/Driver.h"

namespace {

// Live sockets by number: the constructor enters them and the destructor removes them, so a number
// that outlives its socket is simply not found.
std::map<int32_t, TScpiSocket*> sockets;
// Starts at 1 because 0 is the value Detach leaves in TransportData.
int32_t nextId = 1;

// Milliseconds left, held at 0 or above: a negative timeout would make Qt's wait functions wait
// without limit.
qint64 Remaining(qint64 deadline)
{
    return std::max<qint64>(0, deadline - QDeadlineTimer::current().deadline());
}

// The socket's failure in the user's words; Qt's own texts are English.
QString FailureText(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return QStringLiteral("Соединение отвергнуто");
    case QAbstractSocket::RemoteHostClosedError: return QStringLiteral("Устройство закрыло соединение");
    case QAbstractSocket::HostNotFoundError: return QStringLiteral("Адрес не найден");
    case QAbstractSocket::SocketTimeoutError: return QStringLiteral("Нет ответа от устройства");
    case QAbstractSocket::NetworkError: return QStringLiteral("Ошибка сети");
    default: return QStringLiteral("Ошибка соединения (код %1)").arg(int(error));
    }
}

} // namespace

std::optional<TSocketResource> ParseSocketResource(const QString& resource)
{
    static const QRegularExpression form(QStringLiteral("^TCPIP\\d*::([^:\\s]+)::(\\d{1,5})::SOCKET$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(resource.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // The pattern allows at most five digits, so toInt cannot overflow, yet 70000 still gets this
    // far and is refused by the range check; "tcpip0::scope::5025::socket" gives host scope and
    // port 5025.
    const int port = m.captured(2).toInt();
    if (port < 1 || port > 65535) return std::nullopt;
    return TSocketResource{m.captured(1), static_cast<uint16_t>(port)};
}

TScpiSocket::TScpiSocket(int timeoutMs) : timeoutMs_(timeoutMs), id_(nextId++)
{
    sockets[id_] = this;
}

TScpiSocket::~TScpiSocket()
{
    sockets.erase(id_);
    socket_.abort();
}

qint64 TScpiSocket::Deadline() const { return QDeadlineTimer::current().deadline() + timeoutMs_; }

bool TScpiSocket::Connect(const TSocketResource& where)
{
    socket_.connectToHost(where.Host, where.Port);
    if (socket_.waitForConnected(timeoutMs_)) return true;
    error_ = FailureText(socket_.error());
    socket_.abort();
    return false;
}

int32_t TScpiSocket::Write(const char* command)
{
    if (socket_.state() != QAbstractSocket::ConnectedState) return kDrvWriteFailed;
    // A reply that came after its read gave up belongs to no later command.
    socket_.readAll();
    QByteArray line(command ? command : "");
    line += '\n';
    if (socket_.write(line) != line.size()) return kDrvWriteFailed;
    // One deadline for the whole command: partial sends use up the same allowance instead of
    // restarting it.
    const qint64 deadline = Deadline();
    while (socket_.bytesToWrite() > 0) {
        if (!socket_.waitForBytesWritten(static_cast<int>(Remaining(deadline)))) {
            error_ = FailureText(socket_.error());
            return kDrvWriteFailed;
        }
    }
    return 0;
}

bool TScpiSocket::WaitForBytes(qint64 deadline)
{
    while (socket_.bytesAvailable() == 0) {
        const qint64 left = Remaining(deadline);
        if (left == 0 || socket_.state() != QAbstractSocket::ConnectedState) return false;
        // The result is ignored because the loop checks the byte count, the time and the
        // connection again.
        socket_.waitForReadyRead(static_cast<int>(left));
    }
    return true;
}

void TScpiSocket::DiscardRestOfLine(qint64 deadline)
{
    char c = 0;
    while (WaitForBytes(deadline))
        while (socket_.getChar(&c))
            if (c == '\n') return;
}

int32_t TScpiSocket::Read(const TTransportRead& request)
{
    if (request.Command && Write(request.Command) < 0) return kDrvWriteFailed;
    const qint64 size = std::max<int32_t>(0, request.Size);
    const qint64 deadline = Deadline();
    qint64 got = 0;
    while (got < size) {
        if (!WaitForBytes(deadline)) {
            error_ = QStringLiteral("Нет ответа от устройства");
            return kDrvReadFailed;
        }
        // Peeking leaves bytes after the line feed in the socket. With size 4, the reply "1.25"
        // fills the buffer and its line feed is discarded below; with size 5 the line feed is
        // stored too and 5 is returned. No terminating zero is added.
        const QByteArray ahead = socket_.peek(std::min(socket_.bytesAvailable(), size - got));
        const qsizetype lf = ahead.indexOf('\n');
        const qint64 take = lf >= 0 ? lf + 1 : ahead.size();
        got += socket_.read(request.Buffer + got, take);
        if (lf >= 0) return static_cast<int32_t>(got);
    }
    // The buffer is full before the line feed: the rest of this reply is dropped, so that
    // the next one starts clean.
    DiscardRestOfLine(deadline);
    return static_cast<int32_t>(got);
}

void TScpiSocket::Attach(TDrvRPU& drv)
{
    drv.Transport = &TScpiSocket::Transport;
    drv.TransportData = id_;
}

void TScpiSocket::Detach(TDrvRPU& drv)
{
    // Clears the driver only while it still names this socket; a driver since attached to another
    // keeps that one.
    if (drv.Transport == &TScpiSocket::Transport && drv.TransportData == id_) {
        drv.Transport = nullptr;
        drv.TransportData = 0;
    }
}

int32_t TScpiSocket::Transport(int32_t code, void* argument, int32_t user)
{
    const auto it = sockets.find(user);
    if (it == sockets.end() || !argument) return kDrvNoTransport;
    if (code == kTransportWrite) return it->second->Write(static_cast<const char*>(argument));
    if (code == kTransportRead) return it->second->Read(*static_cast<const TTransportRead*>(argument));
    return kDrvNoTransport;
}
