#include "files/OrderedRuns.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The ring: run r is made into slot r % size() once run r - size() has been taken.
class TRing {
public:
    struct TSlot {
        std::unique_ptr<char[]> text;
        size_t size = 0;
        int run = -1;
    };

    TRing(int runs, size_t capacity, int slots) : runs_(runs), slots_(size_t(slots))
    {
        for (TSlot& s : slots_) s.text = std::make_unique_for_overwrite<char[]>(capacity);
    }

    // A worker: claims runs while a slot is free and makes them, until none is left or
    // the taking stopped. One slot frees at a time, so one waiting worker is woken.
    void Work(const std::function<size_t(int, char*)>& make)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            free_.wait(lock, [&] { return stop_ || next_ >= runs_ || next_ - taken_ < int(slots_.size()); });
            if (stop_ || next_ >= runs_) return;
            const int r = next_++;
            TSlot& slot = Slot(r);
            lock.unlock();
            size_t size = 0;
            try {
                size = make(r, slot.text.get());
            } catch (...) {
                lock.lock();
                StopLocked(std::current_exception());
                return;
            }
            lock.lock();
            slot.size = size;
            slot.run = r;
            if (r == taken_) made_.notify_one();  // the run the taker waits for
        }
    }

    // The calling thread: waits for run r; null once the making stopped.
    const TSlot* Made(int r)
    {
        std::unique_lock lock(mutex_);
        made_.wait(lock, [&] { return stop_ || Slot(r).run == r; });
        return stop_ ? nullptr : &Slot(r);
    }

    void Taken(int r)
    {
        {
            const std::lock_guard lock(mutex_);
            taken_ = r + 1;
        }
        free_.notify_one();
    }

    void Stop()
    {
        const std::lock_guard lock(mutex_);
        StopLocked(nullptr);
    }

    std::exception_ptr Error() const { return error_; }

private:
    void StopLocked(std::exception_ptr error)
    {
        if (!error_) error_ = error;
        stop_ = true;
        free_.notify_all();
        made_.notify_one();
    }

    TSlot& Slot(int r) { return slots_[size_t(r) % slots_.size()]; }

    const int runs_;
    std::vector<TSlot> slots_;
    std::mutex mutex_;
    std::condition_variable made_, free_;
    int next_ = 0, taken_ = 0;
    bool stop_ = false;
    std::exception_ptr error_;
};

bool MakeHere(int runs, size_t capacity, const std::function<size_t(int, char*)>& make,
              const std::function<bool(int, const char*, size_t)>& take)
{
    const auto text = std::make_unique_for_overwrite<char[]>(capacity);
    for (int r = 0; r < runs; ++r)
        if (!take(r, text.get(), make(r, text.get()))) return false;
    return true;
}

} // namespace

bool MakeInOrder(int runs, size_t capacity, int threads, const std::function<size_t(int run, char* out)>& make,
                 const std::function<bool(int run, const char* text, size_t size)>& take)
{
    threads = std::min(threads, runs);
    if (threads <= 1) return MakeHere(runs, capacity, make, take);
    // Twice as many buffers as threads: a thread that finishes early starts its next run
    // while the oldest is still being written.
    TRing ring(runs, capacity, 2 * threads);
    bool ok = true;
    {
        std::vector<std::jthread> pool;
        // Stops the workers before the pool joins them, also when `take` throws.
        const auto stop = [&](TRing* r) { r->Stop(); };
        const std::unique_ptr<TRing, decltype(stop)> stopper(&ring, stop);
        for (int i = 0; i < threads; ++i) pool.emplace_back([&] { ring.Work(make); });
        for (int r = 0; r < runs && ok; ++r) {
            const TRing::TSlot* slot = ring.Made(r);
            ok = slot && take(r, slot->text.get(), slot->size);
            ring.Taken(r);
        }
    }
    if (ring.Error()) std::rethrow_exception(ring.Error());
    return ok;
}
