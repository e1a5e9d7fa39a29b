/*
 * Measures milliseconds from a base reading and, at each tick, stores the elapsed time, the delta
 * since the previous tick and a rate per second. Start sets the fields and takes the first base;
 * the getters then return what the last tick stored, so their values stand still between ticks.
 * One mutex guards this state, and Reset and TickLocked rely on their callers to hold it.
 */
#include "framework/ClockService.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace sv2::framework {

std::uint32_t clkClockClass::Read() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Keeping only the low 32 bits makes the value wrap after about 49.7 days, which ElapsedSince
    // allows for.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::uint32_t clkClockClass::ElapsedSince(std::uint32_t reading, std::uint32_t base) {
    if (reading >= base)
        return reading - base;
    if (base - reading <= 500)
        return 0;
    return reading - base - 1;
}

void clkClockClass::Start() {
    const std::lock_guard lock(m_lock);
    m_fixedStepOn = 0;
    m_step = 0;
    m_inverseStep = 0.0f;
    m_period = 1;
    m_framePeriod = m_period;
    Reset();
}

void clkClockClass::Stop() {
    // Nothing was requested from the system that would need giving back.
}

void clkClockClass::Reset() {
    std::uint32_t reading = Read();
    // Waits, with m_lock held, until the reading passes 1000, so the base is at least 1001.
    while (reading <= 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        reading = Read();
    }
    m_base = reading;
    m_last = 0;
    m_delta = 0;
    TickLocked();
}

void clkClockClass::TickLocked() {
    m_delta = 0;
    const std::uint32_t now = ElapsedSince(Read(), m_base);
    if (m_fixedStepOn) {
        m_framePeriod = m_step;
        const std::uint32_t interval = now - m_last;
        // A longer interval is rounded up to whole steps: step 20 and interval 45 give ceil(2.25)
        // = 3 steps, a frame period of 60.
        if (interval > m_step)
            m_framePeriod =
                m_step * static_cast<std::uint32_t>(std::ceil(m_inverseStep * static_cast<float>(interval)));
    }
    m_elapsed = static_cast<std::int32_t>(now);
    m_delta = static_cast<std::int32_t>(now - m_last);
    m_last = now;
    m_elapsedSeconds = static_cast<float>(m_elapsed) * 0.001f;
    m_deltaSeconds = static_cast<float>(m_delta) * 0.001f;
    // Two ticks in the same millisecond give a delta of 0; the rate is then -1 instead of a
    // division by zero.
    m_rate = m_deltaSeconds > 0.0f ? 1.0f / m_deltaSeconds : -1.0f;
}

void clkClockClass::ResetClock() {
    const std::lock_guard lock(m_lock);
    Reset();
}

void clkClockClass::SetFramePeriod(std::uint32_t ms) {
    const std::lock_guard lock(m_lock);
    m_framePeriod = ms;
}

std::int32_t clkClockClass::GetElapsedMs() {
    const std::lock_guard lock(m_lock);
    return m_elapsed;
}

float clkClockClass::GetElapsedSeconds() {
    const std::lock_guard lock(m_lock);
    return m_elapsedSeconds;
}

void clkClockClass::Tick() {
    const std::lock_guard lock(m_lock);
    TickLocked();
}

std::int32_t clkClockClass::GetDeltaMs() {
    const std::lock_guard lock(m_lock);
    return m_delta;
}

float clkClockClass::GetDeltaSeconds() {
    const std::lock_guard lock(m_lock);
    return m_deltaSeconds;
}

float clkClockClass::GetRate() {
    const std::lock_guard lock(m_lock);
    return m_rate;
}

void clkClockClass::WaitSinceTick(std::uint32_t ms) {
    const std::lock_guard lock(m_lock);
    // The sleep leaves the last 2 ms to the yield loop, and the test keeps the unsigned ms - 2
    // from wrapping. m_last is not touched, so the next tick's delta includes the wait.
    if (ms > 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms - 2));
    while (ElapsedSince(Read(), m_base) - m_last < ms)
        std::this_thread::yield();
}

void clkClockClass::SetFixedStep(std::int32_t on, std::uint32_t step) {
    const std::lock_guard lock(m_lock);
    // A step of 0 also turns the mode off, which keeps the division below valid.
    if (on && step) {
        m_fixedStepOn = 1;
        m_step = step;
        m_inverseStep = 1.0f / static_cast<float>(step);
    } else {
        m_fixedStepOn = 0;
        m_step = 0;
        m_inverseStep = 0.0f;
    }
}

std::uint32_t clkClockClass::FramePeriod() {
    const std::lock_guard lock(m_lock);
    return m_framePeriod;
}

std::uint32_t clkClockClass::Period() {
    const std::lock_guard lock(m_lock);
    return m_period;
}

} // namespace sv2::framework
