#pragma once

#include <cstddef>
#include <functional>

namespace sv2::mods {

// The number of threads a parallel load uses when its caller leaves it open (0): one per
// processor, at least one, at most a few (the loads wait on the disk as much as on the processor).
unsigned DefaultLoadThreads();

// Runs work(i) for every i in 0..count-1 on up to `threads` threads, and take(i) on the calling
// thread strictly in order of i, each once work(i) has finished: the results come out exactly as
// a single-threaded loop "work(i); take(i)" gives them. Work items are started in order, so the
// next result taken is always among the first under way. take returns false to stop: no further
// work starts, the work under way finishes, and the call returns false. With threads <= 1 (or
// fewer than two items) everything runs on the calling thread, as that loop.
//
// work runs on several threads at once: it may touch only its own item's data and what is safe to
// share; take runs on the calling thread and may use anything.
bool RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<bool(std::size_t)>& take);

} // namespace sv2::mods
