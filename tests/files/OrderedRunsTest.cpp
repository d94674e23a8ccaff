// Runs made on several threads and taken in order, through every turn of the ring of
// buffers: what a long text save relies on to write its entries whole and in order.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "files/OrderedRuns.h"

namespace {

constexpr size_t kCapacity = 64;

// Run r's text, made slower for some runs so that later ones are often ready first.
size_t MakeRun(int r, char* out)
{
    for (int i = 0; i < (r * 7) % 5; ++i) std::this_thread::yield();
    const std::string text = "run " + std::to_string(r) + std::string(size_t(r % 9), '.');
    std::memcpy(out, text.data(), text.size());
    return text.size();
}

} // namespace

TEST(OrderedRuns, EveryRunIsTakenOnceInOrderWhatsoeverTheThreads)
{
    for (int threads : {1, 2, 3, 8}) {
        for (int runs : {1, 2, 7, 100}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(runs) + " runs");
            std::vector<std::string> taken;
            const bool ok = MakeInOrder(runs, kCapacity, threads, MakeRun, [&](int r, const char* text, size_t size) {
                EXPECT_EQ(r, int(taken.size()));
                taken.emplace_back(text, size);
                return true;
            });
            EXPECT_TRUE(ok);
            ASSERT_EQ(int(taken.size()), runs);
            for (int r = 0; r < runs; ++r) {
                char want[kCapacity];
                EXPECT_EQ(taken[size_t(r)], std::string(want, MakeRun(r, want)));
            }
        }
    }
}

// A write that fails ends the making: nothing more is taken, and no more is made than the
// buffers hold beyond it.
TEST(OrderedRuns, ATakeThatFailsStopsTheRest)
{
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        std::atomic<int> made{0};
        int takes = 0;
        const bool ok = MakeInOrder(
            1000, kCapacity, threads, [&](int r, char* out) { ++made; return MakeRun(r, out); },
            [&](int r, const char*, size_t) { ++takes; return r < 5; });
        EXPECT_FALSE(ok);
        EXPECT_EQ(takes, 6);
        EXPECT_LE(made.load(), 6 + 2 * threads);
    }
}

TEST(OrderedRuns, AFailureToMakeAnyRunReachesTheCaller)
{
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        int takes = 0;
        const auto make = [](int r, char* out) -> size_t {
            if (r == 30) throw std::runtime_error("no memory");
            return MakeRun(r, out);
        };
        EXPECT_THROW(MakeInOrder(100, kCapacity, threads, make, [&](int, const char*, size_t) { return ++takes, true; }),
                     std::runtime_error);
        EXPECT_LE(takes, 30);
    }
}
