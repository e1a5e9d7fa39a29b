#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sv2::framework {

using JobFunction = void (*)(std::int32_t argument);

// Interface of the thread manager ("MTD").
class mtdIThreadManagerClass {
public:
    virtual ~mtdIThreadManagerClass() = default;
    // Runs the job at once on the caller's thread when there are no workers or run-inline is set;
    // otherwise queues it for the workers.
    virtual void SubmitJob(JobFunction job, std::int32_t argument) = 0;
    // Waits until every queued job has run; afterwards jobs are no longer run inline.
    virtual void WaitForJobs() = 0;
    // Jobs run on the caller's thread until the next WaitForJobs.
    virtual void RunJobsInline() = 0;
};

// A pool of one worker per processor fed from a ring of 16384 jobs. With fewer than two
// processors no worker is started and every job runs inline. The ring does not check for
// overrun: callers keep at most 16384 jobs outstanding between two waits.
class mtdThreadManagerClass final : public mtdIThreadManagerClass {
public:
    static constexpr std::uint32_t kRingSize = 16384;

    mtdThreadManagerClass() = default;
    ~mtdThreadManagerClass() override { Stop(); }
    mtdThreadManagerClass(const mtdThreadManagerClass&) = delete;
    mtdThreadManagerClass& operator=(const mtdThreadManagerClass&) = delete;

    void SubmitJob(JobFunction job, std::int32_t argument) override;
    void WaitForJobs() override;
    void RunJobsInline() override;

    // Start step with the host's processor count, or with a given count.
    void Start();
    void Start(int processorCount);
    void Stop();

    [[nodiscard]] int RunningThreads() const { return m_running.load(); }
    [[nodiscard]] bool IsActive() const { return m_active; }

private:
    struct Job {
        JobFunction function = nullptr;
        std::int32_t argument = 0;
    };

    void WorkerLoop();

    bool m_active = false;
    bool m_runInline = false;
    std::uint32_t m_writeIndex = 0;
    std::uint32_t m_readIndex = 0;
    std::unique_ptr<std::array<Job, kRingSize>> m_ring;
    std::recursive_mutex m_lock;
    bool m_workSignalled = false;
    bool m_waiting = false;
    std::uint32_t m_submitted = 0;
    std::uint32_t m_completed = 0;
    std::uint32_t m_pending = 0;
    std::atomic<int> m_running{0};
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
    std::condition_variable_any m_workAvailable; // pairs with m_workSignalled
    std::condition_variable_any m_allDone;       // pairs with m_completed == m_submitted
};

} // namespace sv2::framework
