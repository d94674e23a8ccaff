// Discovery of the modules next to the program. Each module is asked for its identity by
// the helper w5-probe in a process of its own, all at once and within one time limit, so
// that a module that crashes or hangs in that first call is left out and named instead
// of ending or stopping the program.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "app/MainWindow.h"
#include "app/ProgramDir.h"
#include "platform/ComboBox.h"
#include "plugins/Host.h"
#include "platform/Dialogs.h"
#include "plugins/Records.h"

namespace {

const QString kExtendedMask = QStringLiteral("*.w5.dll");
const QString kTasksMask = QStringLiteral("*.w5.ex.dll");
constexpr int kNoModuleStatus = 3;  // the probe's "no module": left out without a word
constexpr int kThrewStatus = 4;

QString& ProbeOverride()
{
    static QString path;
    return path;
}

QString ProbeProgram()
{
    if (!ProbeOverride().isEmpty()) return ProbeOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/w5-probe");
}

// One module's probe, started at once.
struct TProbe {
    QString path;
    std::unique_ptr<QProcess> process;
};

std::unique_ptr<QProcess> StartProbe(const QString& path, const TModuleInfo& buffer)
{
    auto p = std::make_unique<QProcess>();
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(ProbeProgram(), {path});
    if (!p->waitForStarted(kProbeStartLimitMs)) return p;
    p->write(reinterpret_cast<const char*>(&buffer), sizeof buffer);
    p->closeWriteChannel();
    return p;
}

// What became of one probe: the name to offer, or (in `problem`) why the module is out.
std::optional<QString> Outcome(QProcess& p, bool finished, QString& problem)
{
    if (p.error() == QProcess::FailedToStart) {
        problem = QStringLiteral("не проверен: не запускается программа проверки ") + ProbeProgram();
        return std::nullopt;
    }
    if (!finished) {
        problem = QStringLiteral("не ответил на запрос сведений за %1 с").arg(kProbeLimitMs / 1000);
        return std::nullopt;
    }
    if (p.exitStatus() == QProcess::CrashExit) {
        problem = QStringLiteral("аварийно завершился при запросе сведений");
        return std::nullopt;
    }
    if (p.exitCode() == kNoModuleStatus) return std::nullopt;
    if (p.exitCode() == kThrewStatus) {
        problem = QStringLiteral("запрос сведений завершился исключением");
        return std::nullopt;
    }
    p.read(sizeof(qint64));  // the moment it was ready, read by WaitForProbe
    const QByteArray answer = p.read(sizeof(TModuleInfo) + 1);
    if (p.exitCode() != 0 || answer.size() != qsizetype(sizeof(TModuleInfo))) {
        problem = QStringLiteral("ответил не по соглашению модулей");
        return std::nullopt;
    }
    TModuleInfo info;
    std::memcpy(&info, answer.constData(), sizeof info);
    return OfferedName(info);
}

// Every entry of the folder that matches `mask`, as the masks are matched on the platform
// the modules come from: without regard to case, entries of every kind.
QStringList Matching(const QString& folder, const QString& mask)
{
    QDir dir(folder, mask, QDir::Unsorted,
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setNameFilters({mask});
    QStringList paths;
    for (const QString& entry : dir.entryList()) paths << folder + entry;
    return paths;
}

// Both selectors grow in step, so one index finds a module's name in the first and its path in the
// second; Select relies on this.
void Offer(const std::vector<TFoundModule>& found, TComboBox* names, TComboBox* paths)
{
    for (const TFoundModule& m : found) {
        names->addItem(m.Name);
        paths->addItem(m.Path);
    }
}

qint64 NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits for the probe to end: until kProbeLimitMs after the moment it was ready to load
// the module (its first word on the pipe, on the same monotonic clock as ours), and for
// that word until kProbeStartLimitMs after `startNs`. False when it did not end in time.
bool WaitForProbe(QProcess& p, qint64 startNs)
{
    const auto leftMs = [](qint64 deadlineNs) {
        return int(std::clamp<qint64>((deadlineNs - NowNs()) / 1000000, 20, kProbeStartLimitMs));
    };
    const qint64 startDeadline = startNs + qint64(kProbeStartLimitMs) * 1000000;
    while (p.state() != QProcess::NotRunning && p.bytesAvailable() < qint64(sizeof(qint64))) {
        if (NowNs() >= startDeadline) return false;
        p.waitForReadyRead(leftMs(startDeadline));
    }
    if (p.state() == QProcess::NotRunning) return true;
    qint64 readyNs = 0;
    p.peek(reinterpret_cast<char*>(&readyNs), sizeof readyNs);
    // A clock that does not agree with ours is taken as "ready now".
    if (readyNs <= startNs || readyNs > NowNs()) readyNs = NowNs();
    return p.waitForFinished(leftMs(readyNs + qint64(kProbeLimitMs) * 1000000));
}

} // namespace

void SetModuleProbe(const QString& program) { ProbeOverride() = program; }

std::vector<TFoundModule> AskModules(const QStringList& paths, const TModuleInfo& buffer,
                                     QStringList& problems)
{
    const qint64 startNs = NowNs();
    std::vector<TProbe> probes;
    for (const QString& path : paths)
        if (QFileInfo(path).isFile()) probes.push_back({path, StartProbe(path, buffer)});
    std::vector<TFoundModule> found;
    for (TProbe& probe : probes) {
        QProcess& p = *probe.process;
        // Once the time is up, a probe still gets a moment to be seen ended: without an
        // event loop, only a wait notices that a process has gone.
        const bool finished = p.state() == QProcess::NotRunning || WaitForProbe(p, startNs);
        if (!finished) {
            p.kill();
            p.waitForFinished(1000);
        }
        QString problem;
        if (auto name = Outcome(p, finished, problem)) found.push_back({*name, probe.path});
        if (!problem.isEmpty()) problems << QFileInfo(probe.path).fileName() + QStringLiteral(": ") + problem;
    }
    return found;
}

std::vector<TFoundModule> FindModules(const QString& folder, const QString& mask, TModuleInfo& buffer)
{
    QStringList problems;
    return AskModules(Matching(folder, mask), buffer, problems);
}

void TfrmOsc::DiscoverModules()
{
    TModuleInfo buffer{};
    const QStringList extended = Matching(ExeDir, kExtendedMask);
    const QStringList tasks = Matching(ExeDir, kTasksMask);
    const std::vector<TFoundModule> found = AskModules(extended + tasks, buffer, ModuleProblems);
    for (const TFoundModule& m : found) {
        const bool task = tasks.contains(m.Path);
        Offer({m}, task ? cb_dllexF : cb_dllF, task ? cb_dllexFname : cb_dllFname);
    }
}

void TfrmOsc::ReportModuleProblems()
{
    if (ModuleProblems.isEmpty()) return;
    dialogs::ShowError(QStringLiteral("Модули не подключены:\n") + ModuleProblems.join('\n'),
                       QStringLiteral("ОШИБКА МОДУЛЯ"));
    ModuleProblems.clear();
}
