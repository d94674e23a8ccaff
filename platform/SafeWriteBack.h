// The disk started on a long file's bytes while more of them are still being written:
// each whole megabyte is handed to the kernel's write-back from a thread of its own, so
// that neither the writer nor the sync at the end carries that work. Only a start: the
// file is durable when it has been synced, not before.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class TWriteBack {
public:
    explicit TWriteBack(int fd);
    ~TWriteBack();  // returns once the thread is done with the file, which may close then
    void Written(int64_t bytes);  // the file holds `bytes` bytes now

private:
    void Run(std::stop_token stop);

    const int fd_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    int64_t written_ = 0, started_ = 0;
    std::jthread thread_;  // last: stopped and joined before the members it reads go
};
