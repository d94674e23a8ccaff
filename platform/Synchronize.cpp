#include "platform/Synchronize.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>

bool OnUiThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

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
    QMetaObject::invokeMethod(
        qApp,
        [&work, &failure] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}
