// A w5-instrument process on 127.0.0.1 serving the build's recorded frames, on a port
// the system chooses (or on a given one, to bring a killed simulator back).
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

class SimProcess {
public:
    explicit SimProcess(quint16 port = 0) { Start(port); }
    ~SimProcess() { Kill(); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool Start(quint16 port)
    {
        process_.start(W5_INSTRUMENT, {"--listen", QString("127.0.0.1:%1").arg(port), "--data",
                                       W5_DEMO_DATA_DIR});
        if (!process_.waitForStarted(5000)) return false;
        QByteArray out;
        while (!out.contains('\n') && process_.waitForReadyRead(5000)) out += process_.readAllStandardOutput();
        const auto m = QRegularExpression(":(\\d+)\\s*$").match(QString::fromUtf8(out));
        port_ = m.hasMatch() ? static_cast<quint16>(m.captured(1).toUInt()) : 0;
        return port_ != 0;
    }
    void Kill()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(5000);
    }
    quint16 Port() const { return port_; }
    qint64 Pid() const { return process_.processId(); }
    QString Address() const { return QString("127.0.0.1:%1").arg(port_); }

private:
    QProcess process_;
    quint16 port_ = 0;
};
