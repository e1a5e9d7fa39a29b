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
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    const auto done = std::make_unique<std::atomic<bool>[]>(count);
    auto run = [&] {
        while (!stop.load(std::memory_order_relaxed)) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            work(i);
            done[i].store(true, std::memory_order_release);
            done[i].notify_one();
        }
    };
    bool finished = true;
    {
        std::vector<std::jthread> pool;
        pool.reserve(std::min<std::size_t>(threads, count));
        for (unsigned t = 0; t < threads && t < count; ++t)
            pool.emplace_back(run);
        for (std::size_t i = 0; i < count; ++i) {
            done[i].wait(false, std::memory_order_acquire);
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
