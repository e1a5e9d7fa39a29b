#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

namespace sv2::testing {

// Runs work on a thread of its own and waits for it at most seconds. A call that hangs (a read of
// a FIFO without a writer, of /dev/zero) cannot be stopped from outside, so instead of stalling
// the whole suite the test program ends with a message naming the call, which fails the run.
template <typename F> std::invoke_result_t<F&> FinishesWithin(int seconds, const char* what, F work) {
    using Result = std::invoke_result_t<F&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "FATAL: %s did not finish within %d seconds\n", what, seconds);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    return result.get();
}

// How long a call on hostile input may take before it counts as hung.
inline constexpr int kHangSeconds = 5;

} // namespace sv2::testing
