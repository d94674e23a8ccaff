/*
 * Checks that Synchronize runs a callable on the user-interface thread, at once when called there
 * and with the caller held back when called from a worker. OnWorker supplies that worker and keeps
 * the test's own thread serving events meanwhile, so that a waiting call can be served. Results
 * come back through captured locals, which are read only after the join.
 */
#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

#include "platform/Synchronize.h"

namespace {

// Runs `body` on a std::thread while the user-interface thread serves its events.
void OnWorker(const std::function<void()>& body)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        body();
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
}

TEST(Synchronize, RunsAtOnceOnTheUiThread)
{
    EXPECT_TRUE(OnUiThread());
    int calls = 0;
    Synchronize([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(Synchronize, WorkerWaitsForTheUiThread)
{
    QThread* ranOn = nullptr;
    bool workerWasUi = true;
    int seenAfter = 0;
    OnWorker([&] {
        workerWasUi = OnUiThread();
        int value = 0;
        Synchronize([&] {
            ranOn = QThread::currentThread();
            value = 42;
        });
        seenAfter = value;  // the call has finished when Synchronize returns
    });
    EXPECT_FALSE(workerWasUi);
    EXPECT_EQ(ranOn, qApp->thread());
    EXPECT_EQ(seenAfter, 42);
}

TEST(Synchronize, AnExceptionReachesTheCallingThread)
{
    std::string caught;
    OnWorker([&] {
        // Caught within the body, because an exception that leaves a std::thread's function ends
        // the process.
        try {
            Synchronize([] { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    });
    EXPECT_EQ(caught, "boom");
}

} // namespace
