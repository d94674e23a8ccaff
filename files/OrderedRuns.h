// Long output cut into runs that several threads make ahead while the calling thread
// takes them in order: a long text costs several times more to make than to write, so
// the making of later runs overlaps the writing of earlier ones.
#pragma once

#include <cstddef>
#include <functional>

// Makes runs 0 .. runs - 1 on up to `threads` threads, each into a buffer of `capacity`
// bytes (`make` returns how many it wrote), and hands them to `take` in order on the
// calling thread. The buffers are a few, reused round the ring, so that the text of a
// long record never lies in memory whole. Once `take` returns false no further run is
// made or taken, and the result is false. An exception in `make` or `take` reaches the
// caller after every thread has stopped.
bool MakeInOrder(int runs, size_t capacity, int threads, const std::function<size_t(int run, char* out)>& make,
                 const std::function<bool(int run, const char* text, size_t size)>& take);
