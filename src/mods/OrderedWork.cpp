#include "mods/OrderedWork.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace sv2::mods {

namespace {

constexpr unsigned kMostLoadThreads = 8;

} // namespace

unsigned DefaultLoadThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostLoadThreads);
}

bool RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<bool(std::size_t)>& take) {
    if (threads <= 1 || count < 2) {
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
            if (!take(i))
                return false;
        }
        return true;
    }
    // The calling thread is one of the workers: while the result it is to take next is not ready
    // it starts the next item itself, and it sleeps only when every item is under way. So no
    // thread idles or spins beside the pool, which on a small machine would take a processor the
    // work needs.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    const auto done = std::make_unique<std::atomic<bool>[]>(count);
    auto runOne = [&]() {
        const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= count)
            return false;
        work(i);
        done[i].store(true, std::memory_order_release);
        done[i].notify_one();
        return true;
    };
    auto run = [&] {
        while (!stop.load(std::memory_order_relaxed) && runOne()) {
        }
    };
    bool finished = true;
    {
        std::vector<std::jthread> pool;
        const std::size_t helpers = std::min<std::size_t>(threads - 1, count - 1);
        pool.reserve(helpers);
        for (std::size_t t = 0; t < helpers; ++t)
            pool.emplace_back(run);
        for (std::size_t i = 0; i < count; ++i) {
            while (!done[i].load(std::memory_order_acquire)) {
                if (!runOne()) {
                    done[i].wait(false, std::memory_order_acquire);
                    break;
                }
            }
            if (!take(i)) {
                stop.store(true, std::memory_order_relaxed);
                finished = false;
                break;
            }
        }
    } // the pool joins here: no work outlives the call
    return finished;
}

} // namespace sv2::mods
