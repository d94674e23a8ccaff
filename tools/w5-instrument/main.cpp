// w5-instrument [--listen ADDR:PORT] [--data DIR]: an oscilloscope on the network for
// the program, its tests and lab scripts. It answers SCPI over a raw socket and serves
// the recorded frames of the demo instrument. Port 0 lets the system choose one; the
// address and port listened on are printed on the standard output.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "tools/w5-instrument/FrameLibrary.h"
#include "tools/w5-instrument/SimInstrument.h"
#include "tools/w5-instrument/SimServer.h"

namespace {

bool SplitAddress(const QString& text, QHostAddress& address, quint16& port)
{
    const qsizetype colon = text.lastIndexOf(':');
    if (colon <= 0) return false;
    bool ok = false;
    const int p = text.mid(colon + 1).toInt(&ok);
    if (!ok || p < 0 || p > 65535 || !address.setAddress(text.left(colon))) return false;
    port = static_cast<quint16>(p);
    return true;
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "w5-instrument: %s\n", text.toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Имитатор осциллографа для СПО W5"));
    options.addHelpOption();
    options.addOption({"listen", QStringLiteral("Адрес и порт, по умолчанию 127.0.0.1:5025."), "ADDR:PORT",
                       "127.0.0.1:5025"});
    options.addOption({"data", QStringLiteral("Папка записанных кадров, по умолчанию data/ рядом с программой."),
                       "DIR", QDir(QCoreApplication::applicationDirPath()).filePath("data")});
    options.process(app);

    QHostAddress address;
    quint16 port = 0;
    if (!SplitAddress(options.value("listen"), address, port))
        return Fail(QStringLiteral("неверный адрес ") + options.value("listen"));
    TFrameLibrary frames(options.value("data"));
    if (frames.Settings() == 0)
        return Fail(QStringLiteral("нет записанных кадров в ") + options.value("data"));
    TSimInstrument instrument(frames);
    TSimServer server(instrument);
    if (!server.Listen(address, port)) return Fail(server.ErrorText());
    std::printf("w5-instrument %s:%u\n", address.toString().toLatin1().constData(), unsigned(server.Port()));
    std::fflush(stdout);
    return app.exec();
}
