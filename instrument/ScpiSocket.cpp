/*
 * Carries SCPI commands and replies over one TCP connection, reporting failures as negative codes
 * with a text that also reaches the attached driver. The driver's writes and line reads come in
 * through the static Transport, which finds the object by its number; block reads call ReadBlock
 * directly. Connect comes first, since it stores the address that a later reconnect uses. A query
 * is a Write followed by reading under one deadline, and the waiting all passes through
 * WaitForSignal. When the place in the reply stream is lost, the connection is dropped and
 * outOfStep_ tells the next Write to open another.
 */
#include "instrument/ScpiSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <map>

#include "instrument/Driver.h"
#include "instrument/FrameProtocol.h"
#include "platform/Cp1251.h"

namespace {

// Live sockets by number. Numbers count up from 1, so a driver still holding the number of a
// destroyed socket finds no entry instead of a dangling pointer, and 0 names no socket. There is
// no lock: use from one thread.
std::map<int32_t, TScpiSocket*> sockets;
int32_t nextId = 1;

// Deadlines are absolute milliseconds on QDeadlineTimer's clock, so several waits can share one.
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
    // Five digits can still spell 99999, hence the range check.
    const int port = m.captured(2).toInt();
    if (port < 1 || port > 65535) return std::nullopt;
    return TSocketResource{m.captured(1), static_cast<uint16_t>(port)};
}

// "TCPIP::scope::INSTR" gives port 5025 and "TCPIP::scope:5555::INSTR" gives 5555. With a device
// name between host and INSTR nothing matches.
std::optional<TSocketResource> SocketForResource(const QString& resource)
{
    if (auto socket = ParseSocketResource(resource)) return socket;
    static const QRegularExpression form(QStringLiteral("^TCPIP\\d*::([^:\\s]+)(?::(\\d{1,5}))?::INSTR$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(resource.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int port = m.captured(2).isEmpty() ? kScpiSocketPort : m.captured(2).toInt();
    if (port < 1 || port > 65535) return std::nullopt;
    return TSocketResource{m.captured(1), static_cast<uint16_t>(port)};
}

TScpiSocket::TScpiSocket(int timeoutMs) : timeoutMs_(timeoutMs), id_(nextId++)
{
    sockets[id_] = this;
}

TScpiSocket::~TScpiSocket()
{
    // The driver is not touched here, so Detach belongs before destruction, as ReleaseLink does
    // it.
    sockets.erase(id_);
    socket_.abort();
}

qint64 TScpiSocket::Deadline() const
{
    // A run interval of 10 ms gives 510 ms; one of 5000 ms stops at the driver's ceiling of 2000.
    // With no driver attached the whole timeout applies.
    const int wait = drv_ ? std::min(timeoutMs_, drv_->ReplyWaitMs()) : timeoutMs_;
    return QDeadlineTimer::current().deadline() + std::max(0, wait);
}

int32_t TScpiSocket::Fail(int32_t code, const QString& why)
{
    error_ = why;
    if (drv_) {
        drv_->KeepErrText(cp1251::FromUnicode(why));
        drv_->Status = code;
    }
    return code;
}

// A peer that closed has said so; one that is silent leaves the connection out of step.
int32_t TScpiSocket::ReadFailure()
{
    if (socket_.state() != QAbstractSocket::ConnectedState)
        return Fail(kDrvReadFailed, FailureText(QAbstractSocket::RemoteHostClosedError));
    // Dropping the connection discards the late reply with it. A peer that closed by itself does
    // not set the flag, so the next Write fails rather than reconnects.
    socket_.abort();
    outOfStep_ = true;
    return Fail(kDrvReadFailed, QStringLiteral("Нет ответа от устройства"));
}

// True means only that something may have happened, the timer's expiry included. Callers must test
// their own condition again in a loop; once the deadline has passed, the next call returns false.
bool TScpiSocket::WaitForSignal(qint64 deadline, Awaited what)
{
    const qint64 left = Remaining(deadline);
    if (left == 0) return false;
    const int ms = static_cast<int>(left);
    // With no application object there is no event loop to run, so the socket's blocking waits are
    // used.
    if (!QCoreApplication::instance()) {
        if (what == Awaited::Connection) return socket_.waitForConnected(ms);
        return what == Awaited::Written ? socket_.waitForBytesWritten(ms) : socket_.waitForReadyRead(ms);
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Watched in every wait, so that a closing peer ends it early; a wait for the connection
    // relies on this signal alone.
    QObject::connect(&socket_, &QAbstractSocket::stateChanged, &loop, &QEventLoop::quit);
    if (what == Awaited::Written)
        QObject::connect(&socket_, &QIODevice::bytesWritten, &loop, &QEventLoop::quit);
    else if (what == Awaited::Bytes)
        QObject::connect(&socket_, &QIODevice::readyRead, &loop, &QEventLoop::quit);
    timer.start(ms);
    waiting_ = true;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    waiting_ = false;
    return true;
}

bool TScpiSocket::Open(qint64 deadline)
{
    socket_.abort();
    socket_.connectToHost(where_.Host, where_.Port);
    while (socket_.state() != QAbstractSocket::ConnectedState) {
        if (socket_.state() == QAbstractSocket::UnconnectedState || !WaitForSignal(deadline, Awaited::Connection)) {
            // The reason is chosen before abort resets the state: an unconnected socket has its
            // own error, one still connecting ran out of time.
            error_ = FailureText(socket_.state() == QAbstractSocket::UnconnectedState
                                     ? socket_.error()
                                     : QAbstractSocket::SocketTimeoutError);
            socket_.abort();
            return false;
        }
    }
    return true;
}

bool TScpiSocket::Connect(const TSocketResource& where)
{
    where_ = where;
    outOfStep_ = false;
    // Connecting gets the full timeout, not the shorter reply wait of Deadline.
    return Open(QDeadlineTimer::current().deadline() + timeoutMs_);
}

// A refusal during another wait bypasses Fail, so the error state of the exchange in progress
// stays as it is.
int32_t TScpiSocket::Write(const char* command)
{
    // A command given while a reply is awaited would take that reply's place.
    if (waiting_) return kDrvWriteFailed;
    if (outOfStep_) {
        // Cleared before the attempt: if reconnecting fails, later commands fail at once instead
        // of each waiting out the timeout.
        outOfStep_ = false;
        if (!Open(QDeadlineTimer::current().deadline() + timeoutMs_)) return Fail(kDrvWriteFailed, error_);
    }
    // Takes in what the peer did since the last command: bytes nobody asked for, or its
    // leaving, which the write below must report instead of appearing to succeed.
    if (socket_.state() == QAbstractSocket::ConnectedState) socket_.waitForReadyRead(0);
    if (socket_.state() != QAbstractSocket::ConnectedState)
        return Fail(kDrvWriteFailed, FailureText(QAbstractSocket::RemoteHostClosedError));
    // Bytes left here would be read as the reply to this command.
    socket_.readAll();
    QByteArray line(command ? command : "");
    line += '\n';
    if (socket_.write(line) != line.size()) return Fail(kDrvWriteFailed, FailureText(socket_.error()));
    const qint64 deadline = Deadline();
    while (socket_.bytesToWrite() > 0) {
        if (socket_.state() != QAbstractSocket::ConnectedState || !WaitForSignal(deadline, Awaited::Written)) {
            const QString why = FailureText(socket_.state() == QAbstractSocket::ConnectedState
                                                ? QAbstractSocket::SocketTimeoutError
                                                : QAbstractSocket::RemoteHostClosedError);
            socket_.abort();
            // Part of the line may have gone out, and a further command on this connection would
            // be joined to it.
            outOfStep_ = true;
            return Fail(kDrvWriteFailed, why);
        }
    }
    return 0;
}

// Buffered bytes are counted before the state is tested, so data that arrived before the peer
// closed can still be read.
bool TScpiSocket::WaitForBytes(qint64 deadline, qint64 count)
{
    while (socket_.bytesAvailable() < count) {
        if (socket_.state() != QAbstractSocket::ConnectedState) return false;
        if (!WaitForSignal(deadline, Awaited::Bytes)) return false;
    }
    return true;
}

// Stops right after the line feed; bytes beyond it stay in the socket.
bool TScpiSocket::DiscardRestOfLine(qint64 deadline)
{
    char c = 0;
    while (WaitForBytes(deadline))
        while (socket_.getChar(&c))
            if (c == '\n') return true;
    return false;
}

// The line feed is stored and counted: "1\n" returns 2. With a size of 4, "12345\n" returns 4 and
// the rest of the line is dropped. One deadline, taken after the write, covers the whole reply.
int32_t TScpiSocket::Read(const TTransportRead& request)
{
    if (request.Command && Write(request.Command) < 0) return kDrvWriteFailed;
    const qint64 size = std::max<int32_t>(0, request.Size);
    const qint64 deadline = Deadline();
    qint64 got = 0;
    while (got < size) {
        if (!WaitForBytes(deadline)) return ReadFailure();
        // Peeking finds the line feed before anything is consumed, so the read never goes past it.
        const QByteArray ahead = socket_.peek(std::min(socket_.bytesAvailable(), size - got));
        const qsizetype lf = ahead.indexOf('\n');
        const qint64 take = lf >= 0 ? lf + 1 : ahead.size();
        got += socket_.read(request.Buffer + got, take);
        if (lf >= 0) return static_cast<int32_t>(got);
    }
    // The buffer is full before the line feed: the rest of this reply is dropped, so that
    // the next one starts clean.
    if (!DiscardRestOfLine(deadline)) ReadFailure();
    // The filled buffer is returned even if the rest of the line never came; the failure is then
    // already recorded with the driver.
    return static_cast<int32_t>(got);
}

int32_t TScpiSocket::ReadBlock(const char* command, QByteArray& data, int64_t maxBytes)
{
    data.clear();
    if (command && Write(command) < 0) return kDrvWriteFailed;
    const qint64 deadline = Deadline();
    TBlockHead head;
    while (head.Result == TBlockHead::NeedMore) {
        // Eleven bytes are the longest head: "#", the digit and nine length digits. Peeking leaves
        // a partial head in place to be parsed again from its start, and waiting for one byte more
        // than was seen keeps the loop from spinning on the same bytes.
        const QByteArray ahead = socket_.peek(std::min<qint64>(socket_.bytesAvailable(), 11));
        head = ParseBlockHead(ahead.constData(), ahead.size(), maxBytes);
        if (head.Result == TBlockHead::NeedMore && !WaitForBytes(deadline, ahead.size() + 1))
            return ReadFailure();
    }
    if (head.Result == TBlockHead::Bad) {
        // Where this reply ends is unknown: the connection is out of step.
        socket_.abort();
        outOfStep_ = true;
        return Fail(kDrvReadFailed, QStringLiteral("Неверный блок данных от устройства"));
    }
    socket_.skip(head.HeadBytes);
    data.resize(static_cast<qsizetype>(head.DataBytes));
    qint64 got = 0;
    // Sample bytes may contain the value of a line feed, so they are read by count and not by
    // line.
    while (got < head.DataBytes) {
        if (!WaitForBytes(deadline)) {
            data.clear();
            return ReadFailure();
        }
        got += socket_.read(data.data() + got, head.DataBytes - got);
    }
    // The line feed that ends the reply, and anything an instrument put before it.
    if (!DiscardRestOfLine(deadline)) {
        // On failure the caller gets no partial samples, even if the data itself had arrived.
        data.clear();
        return ReadFailure();
    }
    return static_cast<int32_t>(head.DataBytes);
}

void TScpiSocket::Attach(TDrvRPU& drv)
{
    // The pointer is borrowed: the driver must outlive this socket or be detached first.
    drv_ = &drv;
    drv.Transport = &TScpiSocket::Transport;
    drv.TransportData = id_;
}

void TScpiSocket::Detach(TDrvRPU& drv)
{
    if (drv_ == &drv) drv_ = nullptr;
    // Both fields are compared, so a socket attached to the driver later keeps its callback.
    if (drv.Transport == &TScpiSocket::Transport && drv.TransportData == id_) {
        drv.Transport = nullptr;
        drv.TransportData = 0;
    }
}

int32_t TScpiSocket::Transport(int32_t code, void* argument, int32_t user)
{
    const auto it = sockets.find(user);
    // An unknown number or a null argument gives -3, the same code as having no transport.
    if (it == sockets.end() || !argument) return kDrvNoTransport;
    if (code == kTransportWrite) return it->second->Write(static_cast<const char*>(argument));
    if (code == kTransportRead) return it->second->Read(*static_cast<const TTransportRead*>(argument));
    return kDrvNoTransport;
}
