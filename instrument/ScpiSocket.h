// A raw SCPI socket: the instrument reached over TCP without a VISA library, as many
// Ethernet instruments allow on port 5025. Commands end with a line feed, replies are
// read to the line feed or as one definite-length block.
//
// Every wait is bounded: by the driver's reply wait (the run interval plus an allowance,
// Driver.h) and by the socket's own timeout as a ceiling. While it waits the event loop
// runs without user input, so the window keeps painting and its timers keep running; the
// input is handled once the wait is over. A reply that does not come within its wait
// leaves the connection out of step, so it is closed: the next command opens a fresh one,
// and a late reply can never be read as the answer to a later query.
//
// It serves the driver as its Transport callback; the callback's 32-bit user value
// names the socket, since it cannot hold a pointer.
//
// May include: the standard library, Qt Core and Network, instrument/Driver.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>
#include <cstdint>
#include <optional>

class TDrvRPU;
struct TTransportRead;

struct TSocketResource {
    QString Host;
    uint16_t Port = 0;
};

// "TCPIP[board]::host::port::SOCKET" (any letter case), or none for any other resource.
std::optional<TSocketResource> ParseSocketResource(const QString& resource);
// The socket a resource names: the SOCKET form, or "TCPIP[board]::host[:port]::INSTR"
// on port 5025 unless the address carries its own.
std::optional<TSocketResource> SocketForResource(const QString& resource);
inline constexpr uint16_t kScpiSocketPort = 5025;

class TScpiSocket {
public:
    static constexpr int kDefaultTimeoutMs = 2000;

    explicit TScpiSocket(int timeoutMs = kDefaultTimeoutMs);
    ~TScpiSocket();
    TScpiSocket(const TScpiSocket&) = delete;
    TScpiSocket& operator=(const TScpiSocket&) = delete;

    bool Connect(const TSocketResource& where);
    // 0 when the command and its line feed went out, else -4.
    int32_t Write(const char* command);
    // Sends the request's command (when any), then reads to the line feed or until the
    // buffer is full: the bytes read, -4 when the write failed, -7 on a timeout or a
    // peer that closed before the line feed.
    int32_t Read(const TTransportRead& request);
    // Sends the command, then reads one definite-length block (and the line feed after
    // it) of at most maxBytes data bytes into `data`: the data bytes read, -4 when the
    // write failed, -7 when the block is malformed, too long, cut short or late.
    int32_t ReadBlock(const char* command, QByteArray& data, int64_t maxBytes);
    QString ErrorText() const { return error_; }

    void Attach(TDrvRPU& drv);
    void Detach(TDrvRPU& drv);
    static int32_t Transport(int32_t code, void* argument, int32_t user);

private:
    enum class Awaited { Bytes, Written, Connection };
    bool WaitForBytes(qint64 deadline, qint64 count = 1);
    // One wait for the socket to report, at most until the deadline; false when it had passed.
    bool WaitForSignal(qint64 deadline, Awaited what);
    bool DiscardRestOfLine(qint64 deadline);
    qint64 Deadline() const;
    bool Open(qint64 deadline);
    // Records the failure, publishes it to the driver and returns `code`.
    int32_t Fail(int32_t code, const QString& why);
    int32_t ReadFailure();

    QTcpSocket socket_;
    TSocketResource where_;
    int timeoutMs_;
    int32_t id_;
    QString error_;
    TDrvRPU* drv_ = nullptr;
    bool outOfStep_ = false;  // closed after a late reply; the next command reconnects
    bool waiting_ = false;    // inside a wait: a command given meanwhile is refused
};
