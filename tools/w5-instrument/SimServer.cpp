/*
 * Feeds the bytes of one TCP client to the instrument line by line and writes back its replies.
 * TakeNextClient adopts a waiting connection, ReadCommands collects and runs its lines, and Drop
 * releases it and looks for the next. The partial line starts afresh with each client, while the
 * instrument's settings and error queue carry over.
 */
#include "tools/w5-instrument/SimServer.h"

TSimServer::TSimServer(TSimInstrument& instrument, QObject* parent)
    : QObject(parent), instrument_(instrument)
{
    connect(&server_, &QTcpServer::newConnection, this, &TSimServer::TakeNextClient);
}

// The client goes first: closing it must not call back into a server half destroyed.
TSimServer::~TSimServer()
{
    if (client_) {
        client_->disconnect(this);
        delete client_;
    }
}

bool TSimServer::Listen(const QHostAddress& address, quint16 port) { return server_.listen(address, port); }

void TSimServer::TakeNextClient()
{
    if (client_ || !server_.hasPendingConnections()) return;
    client_ = server_.nextPendingConnection();
    line_.clear();
    skipping_ = false;
    connect(client_, &QTcpSocket::readyRead, this, &TSimServer::ReadCommands);
    // Reading pauses while too many reply bytes are pending; this signal resumes it as they drain.
    connect(client_, &QTcpSocket::bytesWritten, this, &TSimServer::ReadCommands);
    connect(client_, &QTcpSocket::disconnected, this, &TSimServer::Drop);
    // Commands may have arrived before the signals were connected, and they would raise no new
    // readyRead.
    ReadCommands();
}

void TSimServer::Drop()
{
    if (client_) {
        client_->disconnect(this);
        // Drop can run inside one of the socket's own signals, so deletion waits for the event
        // loop.
        client_->deleteLater();
        client_ = nullptr;
    }
    TakeNextClient();
}

void TSimServer::ReadCommands()
{
    QTcpSocket* c = client_;
    if (!c) return;
    char chunk[4096];
    while (c->bytesToWrite() <= kMaxPending && c->bytesAvailable() > 0) {
        const qint64 n = c->read(chunk, sizeof chunk);
        if (n <= 0) break;
        for (qint64 k = 0; k < n; ++k) {
            const char ch = chunk[k];
            if (ch == '\n') {
                if (!skipping_) {
                    if (line_.endsWith('\r')) line_.chop(1);
                    const QByteArray reply = instrument_.Execute(line_);
                    if (!reply.isEmpty()) c->write(reply);
                }
                line_.clear();
                skipping_ = false;
            } else if (!skipping_) {
                line_ += ch;
                // A line of exactly kMaxLine bytes still runs; one more byte queues a single error
                // and skips to the next line feed.
                if (line_.size() > kMaxLine) {
                    instrument_.PushError(-223, "Too much data");
                    line_.clear();
                    skipping_ = true;
                }
            }
        }
        if (!client_) return;  // the write found the client gone
    }
}
