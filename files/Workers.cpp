#include "files/Workers.h"

#include <QCoreApplication>
#include <chrono>
#include <exception>
#include <pthread.h>

#include "app/MainWindow.h"
#include "platform/Synchronize.h"

namespace {

constexpr auto kPoll = std::chrono::milliseconds(10);

} // namespace

TFileWorker::TFileWorker(const char* name, std::atomic<bool>& request, std::function<void()> job)
    : request_(request), job_(std::move(job)), thread_([this, name] { Run(name); })
{
}

TFileWorker::~TFileWorker() { Stop(); }

void TFileWorker::Stop()
{
    stop_ = true;
    if (!thread_.joinable()) return;
    // A job waits for the user-interface thread at every synchronized call: serve those
    // calls while it ends.
    while (!finished_) {
        if (OnUiThread()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
}

void TFileWorker::Run(const char* name)
{
    pthread_setname_np(pthread_self(), name);
    while (!stop_) {
        if (!request_) {
            std::this_thread::sleep_for(kPoll);
            continue;
        }
        // No exception crosses the thread's entry point: a failed job still ends as a
        // job, so that the window leaves its busy state.
        try {
            job_();
        } catch (...) {
        }
        request_ = false;
    }
    finished_ = true;
}

TthSave::TthSave(TfrmOsc& form)
    : TFileWorker("TthSave1", form.SaveBusy, [&form] { RunSaveJob(form); })
{
}

TthOpen::TthOpen(TfrmOsc& form)
    : TFileWorker("TthOpen1", form.LoadBusy, [&form] { RunLoadJob(form); })
{
}
