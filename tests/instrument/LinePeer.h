// A line-oriented peer on 127.0.0.1 for the socket tests, in a thread of its own since
// the client under test waits blocking. It serves one connection after another and hands
// each line it receives (without its line feed) to the test's answer, which writes the
// reply. Every wait is bounded, and the peer gives up after 20 s whatever the test does.
#pragma once

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <functional>

class TLinePeer : public QThread {
public:
    using TAnswer = std::function<void(QTcpSocket& peer, const QByteArray& line)>;

    explicit TLinePeer(TAnswer answer) : answer_(std::move(answer))
    {
        start();
        ready_.acquire();
    }
    ~TLinePeer() override
    {
        stop_ = true;
        wait(5000);
    }
    quint16 Port() const { return port_; }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port_ = server.serverPort();
        life_.start();
        ready_.release();
        while (Alive()) {
            if (!server.waitForNewConnection(50)) continue;
            Serve(server.nextPendingConnection());
        }
    }

private:
    bool Alive() const { return !stop_ && life_.elapsed() < 20000; }

    void Serve(QTcpSocket* peer)
    {
        while (Alive() && peer->state() == QAbstractSocket::ConnectedState) {
            if (!peer->canReadLine() && !peer->waitForReadyRead(50)) continue;
            while (peer->canReadLine()) answer_(*peer, peer->readLine().chopped(1));
            peer->waitForBytesWritten(1000);
        }
        delete peer;
    }

    const TAnswer answer_;
    QSemaphore ready_;
    QElapsedTimer life_;  // the peer's thread alone
    std::atomic<bool> stop_{false};
    std::atomic<quint16> port_{0};
};
