// The save and load workers: long-lived threads that poll their request flag, run one
// job when it is set and clear it at the job's end.
//
// May include: app/ (the window), wavelib/, platform/, Qt. Every control, caption,
// progress value, switch and window handler a job touches goes through Synchronize;
// the threads themselves only read and write files and the engine's records.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

class TfrmOsc;

// One polling thread. The job runs whenever `request` is set; the flag is cleared
// after the job, so a request made while a job runs is absorbed by it.
class TFileWorker {
public:
    TFileWorker(const char* name, std::atomic<bool>& request, std::function<void()> job);
    virtual ~TFileWorker();
    TFileWorker(const TFileWorker&) = delete;
    TFileWorker& operator=(const TFileWorker&) = delete;

    // Ends the thread after the job in hand. The job's calls into the user-interface
    // thread are served meanwhile, so this may be called from there.
    void Stop();
    bool Finished() const { return finished_; }

private:
    void Run(const char* name);
    std::atomic<bool>& request_;
    std::function<void()> job_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

class TthSave : public TFileWorker {
public:
    explicit TthSave(TfrmOsc& form);
};

class TthOpen : public TFileWorker {
public:
    explicit TthOpen(TfrmOsc& form);
};

// The jobs, run on the worker threads (SaveJob.cpp, LoadJob.cpp).
void RunSaveJob(TfrmOsc& form);
void RunLoadJob(TfrmOsc& form);
