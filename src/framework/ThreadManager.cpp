/*
 * Runs jobs on worker threads fed from a ring, or directly on the caller's thread while no pool is
 * active. Submitting fills the ring and wakes the workers in batches; they drain it and sleep
 * again once it is empty. Submitter and workers share the ring, its indexes and its counters under
 * m_lock, but jobs run outside the lock. WaitForJobs closes a batch and rewinds the ring.
 */
#include "framework/ThreadManager.h"

#include "platform/SystemInfo.h"

namespace sv2::framework {

void mtdThreadManagerClass::Start() {
    Start(platform::GetProcessorCount());
}

void mtdThreadManagerClass::Start(int processorCount) {
    Stop();
    m_active = false;
    m_runInline = false;
    m_stop = false;
    m_ring = std::make_unique<std::array<Job, kRingSize>>();
    m_writeIndex = m_readIndex = 0;
    m_submitted = m_completed = m_pending = 0;
    m_workSignalled = m_waiting = false;
    if (processorCount < 2)
        return;
    for (int i = 0; i < processorCount; ++i) {
        m_running.fetch_add(1);
        m_threads.emplace_back([this] { WorkerLoop(); });
    }
    m_active = m_running.load() > 0;
}

void mtdThreadManagerClass::Stop() {
    if (!m_threads.empty()) {
        {
            // Setting the flags under the lock keeps a worker from missing the wake-up between
            // testing its condition and falling asleep.
            const std::lock_guard lock(m_lock);
            m_stop = true;
            m_workSignalled = true;
        }
        m_workAvailable.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }
    m_active = false;
    // The ring goes only after the joins, because workers still run the queued jobs before they
    // leave.
    m_ring.reset();
}

void mtdThreadManagerClass::SubmitJob(JobFunction job, std::int32_t argument) {
    if (!job)
        return;
    if (!m_active || m_runInline) {
        job(argument);
        return;
    }
    const std::lock_guard lock(m_lock);
    if (m_writeIndex >= kRingSize)
        m_writeIndex = 0;
    (*m_ring)[m_writeIndex++] = Job{job, argument};
    ++m_pending;
    ++m_submitted;
    // Wakes the pool once there is a job for each worker: with 4 workers, three jobs just queue
    // and the fourth signals. A smaller batch stays queued until WaitForJobs or Stop.
    if (!m_workSignalled && m_pending >= static_cast<std::uint32_t>(m_running.load())) {
        m_workSignalled = true;
        m_workAvailable.notify_all();
    }
}

void mtdThreadManagerClass::WorkerLoop() {
    bool finishedJob = false;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_lock);
            if (finishedJob) {
                // The previous job is counted here, on the next pass, so that one lock covers both
                // finishing a job and taking another.
                ++m_completed;
                if (m_waiting && m_completed == m_submitted)
                    m_allDone.notify_all();
                finishedJob = false;
            }
            m_workAvailable.wait(lock, [this] { return m_workSignalled || m_stop.load(); });
            if (m_pending > 0) {
                if (m_readIndex >= kRingSize)
                    m_readIndex = 0;
                job = (*m_ring)[m_readIndex++];
                --m_pending;
            } else {
                m_workSignalled = false;
                if (m_stop.load())
                    break;
                continue;
            }
        }
        job.function(job.argument);
        finishedJob = true;
    }
    m_running.fetch_sub(1);
}

void mtdThreadManagerClass::WaitForJobs() {
    if (m_active) {
        std::unique_lock lock(m_lock);
        if (m_submitted > 0 && m_completed != m_submitted) {
            m_waiting = true;
            // Releases a batch that was too small to reach the threshold in SubmitJob.
            if (!m_workSignalled) {
                m_workSignalled = true;
                m_workAvailable.notify_all();
            }
            m_allDone.wait(lock, [this] { return m_completed == m_submitted; });
        }
        m_workSignalled = false;
        // Nothing is queued or running at this point, so indexes and counters can restart at zero.
        m_writeIndex = m_readIndex = 0;
        m_submitted = m_completed = m_pending = 0;
        m_waiting = false;
    }
    m_runInline = false;
}

void mtdThreadManagerClass::RunJobsInline() {
    m_runInline = true;
}

} // namespace sv2::framework
