// w5-cli: saved signal files and signal sets from the command line, for scripted
// laboratory use. It reads, measures and transforms with the window's own functions and
// needs no display.
#include <QCoreApplication>
#include <QStringList>

#include "platform/Dialogs.h"
#include "tools/w5-cli/Commands.h"

namespace {

// The readers' message boxes go to standard error; nothing here asks the user.
class TStdErrDialogs : public dialogs::Backend {
public:
    void Message(dialogs::Kind, const QString& caption, const QString& text, bool) override
    {
        Complain(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text);
    }
    bool Question(const QString&) override { return false; }
    QString FileName(bool, const dialogs::FileRequest&) override { return QString(); }
};

constexpr int kBadArguments = 2;
constexpr int kUnreadable = 1;

int Run(const TArguments& args)
{
    TRecords records;
    if (!ReadRecords(args.File, records)) return kUnreadable;
    const TChosen channels = Select(records, args.Channel);
    if (args.Channel && channels.empty()) {
        Complain(QStringLiteral("В файле нет канала %1").arg(*args.Channel));
        return kBadArguments;
    }
    if (channels.empty() && args.Command != TCommand::Info) {
        Complain(QStringLiteral("В наборе нет каналов с данными: ") + args.File);
        return kUnreadable;
    }
    switch (args.Command) {
    case TCommand::Info: return RunInfo(args, records, channels);
    case TCommand::Measure: return RunMeasure(args, records, channels);
    case TCommand::Spectrum: return RunSpectrum(args, records, channels);
    case TCommand::Export: return RunExport(args, records, channels);
    }
    return kBadArguments;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TStdErrDialogs messages;
    dialogs::SetBackend(&messages);
    const TParsed parsed = ParseArguments(app.arguments().mid(1));
    if (parsed.Help) {
        Print(Usage());
        return 0;
    }
    if (!parsed.Arguments) {
        Complain(parsed.Error);
        std::fputs(Usage().toUtf8().constData(), stderr);
        return kBadArguments;
    }
    const int status = Run(*parsed.Arguments);
    dialogs::SetBackend(nullptr);
    return status;
}
