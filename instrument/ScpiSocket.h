// A raw SCPI socket: the instrument reached over TCP without a VISA library, as many
// Ethernet instruments allow on port 5025. Commands end with a line feed, replies are
// read to the line feed; every wait is bounded by the socket's timeout.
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
    QString ErrorText() const { return error_; }

    void Attach(TDrvRPU& drv);
    void Detach(TDrvRPU& drv);
    static int32_t Transport(int32_t code, void* argument, int32_t user);

private:
    bool WaitForBytes(qint64 deadline);
    void DiscardRestOfLine(qint64 deadline);
    qint64 Deadline() const;

    QTcpSocket socket_;
    int timeoutMs_;
    int32_t id_;
    QString error_;
};
