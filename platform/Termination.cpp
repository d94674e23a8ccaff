/*
 * Turns a signal into an ordinary event: Notify writes a byte to one end of a socket pair, and the
 * notifier on the other end runs the handler from the event loop, free of signal-handler limits.
 */
#include "platform/Termination.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int Pipe[2] = {-1, -1};

// Only async-signal-safe calls here: one byte into the pipe.
void Notify(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(Pipe[0], &byte, 1);
}

bool OpenPipe()
{
    if (Pipe[0] >= 0) return true;
    return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pipe) == 0;
}

} // namespace

void OnTermination(QObject* context, std::function<void()> handler)
{
    if (!OpenPipe()) return;
    static QSocketNotifier* notifier = nullptr;
    delete notifier;
    notifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        char byte = 0;
        // Takes one byte per activation; two pending signals leave the socket readable, so the
        // handler runs twice.
        if (::read(Pipe[1], &byte, 1) == 1 && handler) handler();
    });
    // Deleting context deletes its child notifier too.
    QObject::connect(notifier, &QObject::destroyed, [] { notifier = nullptr; });
    struct sigaction action {};
    action.sa_handler = Notify;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}
