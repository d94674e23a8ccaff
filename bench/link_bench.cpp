// One running pass of two channels over the raw SCPI socket, against the same pass of
// the demo instrument (counter x_demo), and the transfer of one frame's block through
// the driver against reading the same reply's bytes straight off a socket (counter
// x_socket). The instrument simulator runs in a thread of this process, on 127.0.0.1
// at a port the system chooses; each client has a simulator of its own, as each
// simulator serves one client at a time.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>

#include "app/MainWindow.h"
#include "app/ProgramDir.h"
#include "bench/Median.h"
#include "instrument/Connect.h"
#include "platform/ComboBox.h"
#include "platform/RadioGroup.h"
#include "platform/Timer.h"
#include "tools/w5-instrument/SimServer.h"

namespace {

QString DataDir() { return QDir(QCoreApplication::applicationDirPath()).filePath("data"); }

// Owns a simulator with its own event loop. The constructor returns only once the port is settled,
// so Port() can be read at once; 0 means it could not listen or found no recorded frames.
class SimThread : public QThread {
public:
    SimThread()
    {
        start();
        ready_.acquire();
    }
    ~SimThread() override
    {
        // Ends exec() so that run() returns and destroys its locals in their own thread; without
        // it wait() would block forever.
        quit();
        wait();
    }
    quint16 Port() const { return port_; }

protected:
    void run() override
    {
        // Built here rather than as members, so the server belongs to the thread whose loop serves
        // it. Destruction runs in reverse, the server going before the instrument and frames it
        // uses.
        TFrameLibrary frames(DataDir());
        TSimInstrument instrument(frames);
        TSimServer server(instrument);
        port_ = server.Listen(QHostAddress::LocalHost, 0) && frames.Settings() > 0 ? server.Port() : 0;
        ready_.release();
        exec();
    }

private:
    QSemaphore ready_;
    std::atomic<quint16> port_{0};
};

// Port 0 keeps the demo instrument; any other selects the socket at that local port, which must be
// set before the connect click. The program folder and frmOsc are global, so each call redirects
// them to the new window.
std::unique_ptr<TfrmOsc> Window(const QTemporaryDir& dir, quint16 port)
{
    SetProgramDir(dir.path());
    QFile::link(DataDir(), QDir(dir.path()).filePath("data"));
    auto form = std::make_unique<TfrmOsc>();
    frmOsc = form.get();
    form->show();
    QCoreApplication::processEvents();
    if (port) {
        form->cbDemo->setChecked(false);
        form->rgIface->SetItemIndex(0);
        form->edIPadr->setText(QString("127.0.0.1:%1").arg(port));
    }
    form->btConnClick(form->btConn);
    form->swKan2->setChecked(true);
    form->cbKan->SetItemIndex(0);
    // From here passes run only when the benchmark calls them, not from the run timer.
    form->tmRun->SetEnabled(false);
    return form;
}

double PassNs(TfrmOsc& form)
{
    return MedianNs([&] {
        form.btRunClick(nullptr);
        form.tmRun->SetEnabled(false);
    }, 41);
}

void BM_LinkPass(benchmark::State& state)
{
    SimThread sim;
    QTemporaryDir demoDir, linkDir;
    if (!sim.Port()) {
        state.SkipWithError("no simulator: no recorded frames beside the benchmark program");
        return;
    }
    // The demo window is measured and destroyed before the linked one is made, so the two never
    // share the globals.
    auto demo = Window(demoDir, 0);
    const double demoNs = PassNs(*demo);
    demo.reset();
    auto link = Window(linkDir, sim.Port());
    if (!link->Drv.HasLink() || !link->KanOn[1]) {
        state.SkipWithError("the window did not connect with two channels");
        return;
    }
    double linkNs = 0;
    for (auto _ : state) {
        link->btRunClick(nullptr);
        link->tmRun->SetEnabled(false);
    }
    // The counters use this median of 41 passes, not the loop's time, so a few slow passes hardly
    // move them.
    linkNs = PassNs(*link);
    state.counters["x_demo"] = linkNs / demoNs;
    state.counters["pass_ms"] = linkNs / 1e6;
    link.reset();
    frmOsc = nullptr;
}

void BM_LinkFrameTransfer(benchmark::State& state)
{
    SimThread forDriver, forRaw;
    TDrvRPU drv;
    if (!forDriver.Port() || InstrumentInit(QString("TCPIP::127.0.0.1:%1::INSTR").arg(forDriver.Port()), drv) < 0) {
        state.SkipWithError("no simulator to connect to");
        return;
    }
    QByteArray data;
    const auto driverRead = [&] { drv.ReadBlock(":WAV1:DATA?", data, 1 << 20); };
    // Fills `data`, whose size tells the raw reader how much to wait for.
    driverRead();
    const qint64 replyBytes = data.size() + 16;
    QTcpSocket raw;
    raw.connectToHost("127.0.0.1", forRaw.Port());
    raw.waitForConnected(3000);
    QByteArray bytes;
    const auto rawRead = [&] {
        raw.write(":WAV1:DATA?\n");
        bytes.clear();
        // The 16 cancels out: for 1000 data bytes, reading goes on until at least 1000 have come
        // and the last is a newline. A newline value inside the samples therefore cannot end it
        // early; two seconds of silence does.
        while (!bytes.endsWith('\n') || bytes.size() < replyBytes - 16)
            if (raw.waitForReadyRead(2000)) bytes += raw.readAll(); else break;
    };
    rawRead();
    for (auto _ : state) driverRead();
    const double driverNs = MedianNs(driverRead, 101);
    const double rawNs = MedianNs(rawRead, 101);
    state.counters["x_socket"] = driverNs / rawNs;
    state.counters["bytes"] = static_cast<double>(data.size());
}

} // namespace

BENCHMARK(BM_LinkPass)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LinkFrameTransfer)->Unit(benchmark::kMicrosecond);
