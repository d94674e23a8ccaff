// The simulator's raw SCPI socket: one client at a time, as an instrument's socket
// serves; a second client is queued until the first one leaves. A client that goes
// mid-reply leaves the server ready for the next.
//
// Hostile input stays bounded: a line longer than kMaxLine is dropped (error -223), and
// while the client leaves more than kMaxPending bytes of replies unread, its further
// commands wait unread in the socket.
//
// May include: the standard library, Qt Core and Network, tools/w5-instrument/.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "tools/w5-instrument/SimInstrument.h"

class TSimServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLine = 64 * 1024;
    static constexpr qint64 kMaxPending = 8 * 1024 * 1024;

    explicit TSimServer(TSimInstrument& instrument, QObject* parent = nullptr);
    ~TSimServer() override;
    bool Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const { return server_.serverPort(); }
    QString ErrorText() const { return server_.errorString(); }

private:
    void TakeNextClient();
    void ReadCommands();
    void Drop();

    TSimInstrument& instrument_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray line_;
    bool skipping_ = false;   // inside a line that grew beyond kMaxLine
};
