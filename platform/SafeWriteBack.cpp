#include "platform/SafeWriteBack.h"

#include <fcntl.h>

namespace {

constexpr int64_t kStep = int64_t(1) << 20;
// Whole pages only: the writer goes on appending to the last page, which write-back
// under way could make it wait for.
constexpr int64_t kPage = 4096;

} // namespace

TWriteBack::TWriteBack(int fd) : fd_(fd), thread_([this](std::stop_token stop) { Run(stop); }) {}

TWriteBack::~TWriteBack()
{
    thread_.request_stop();
    thread_.join();
}

void TWriteBack::Written(int64_t bytes)
{
    {
        const std::lock_guard lock(mutex_);
        written_ = bytes;
        if (written_ - started_ < kStep) return;
    }
    wake_.notify_one();
}

void TWriteBack::Run(std::stop_token stop)
{
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [&] { return written_ - started_ >= kStep; })) {
        const int64_t from = started_, to = written_ / kPage * kPage;
        started_ = to;
        lock.unlock();
        ::sync_file_range(fd_, from, to - from, SYNC_FILE_RANGE_WRITE);  // a failure shows in the sync
        lock.lock();
    }
}
