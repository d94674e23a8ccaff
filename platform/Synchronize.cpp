#include "platform/Synchronize.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <exception>

bool OnUiThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

namespace {

// The hand-over between the worker and the user-interface thread, in the standard
// library's terms: Qt's own wait already orders the two sides, but in a way that the
// thread checker cannot see.
std::atomic<unsigned> g_handOver{0};

} // namespace

// An exception thrown by the work is carried back and rethrown on the calling thread:
// letting it unwind through Qt's event loop would end the program.
void Synchronize(const std::function<void()>& work)
{
    if (!work) return;
    if (!qApp || OnUiThread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    g_handOver.fetch_add(1, std::memory_order_release);
    QMetaObject::invokeMethod(
        qApp,
        [&work, &failure] {
            g_handOver.load(std::memory_order_acquire);
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            g_handOver.fetch_add(1, std::memory_order_release);
        },
        Qt::BlockingQueuedConnection);
    g_handOver.load(std::memory_order_acquire);
    if (failure) std::rethrow_exception(failure);
}
