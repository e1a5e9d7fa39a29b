#pragma once

#include <cstdint>
#include <mutex>

namespace sv2::framework {

// Interface of the clock service ("CLK"): a millisecond clock with frame timing.
class clkIClockClass {
public:
    virtual ~clkIClockClass() = default;
    virtual void ResetClock() = 0;
    virtual void SetFramePeriod(std::uint32_t ms) = 0;
    virtual std::int32_t GetElapsedMs() = 0;
    virtual float GetElapsedSeconds() = 0;
    virtual void Tick() = 0;
    virtual std::int32_t GetDeltaMs() = 0;
    virtual float GetDeltaSeconds() = 0;
    virtual float GetRate() = 0;
    virtual void WaitSinceTick(std::uint32_t ms) = 0;
    virtual void SetFixedStep(std::int32_t on, std::uint32_t step) = 0;
};

// The host's monotonic clock plays the high-resolution counter, so the period is always 1 ms.
class clkClockClass final : public clkIClockClass {
public:
    void ResetClock() override;
    void SetFramePeriod(std::uint32_t ms) override;
    std::int32_t GetElapsedMs() override;
    float GetElapsedSeconds() override;
    void Tick() override;
    std::int32_t GetDeltaMs() override;
    float GetDeltaSeconds() override;
    float GetRate() override;
    void WaitSinceTick(std::uint32_t ms) override;
    void SetFixedStep(std::int32_t on, std::uint32_t step) override;

    void Start();
    void Stop();

    [[nodiscard]] std::uint32_t FramePeriod();
    [[nodiscard]] std::uint32_t Period();

    // Milliseconds from base to reading on a 32-bit clock: a reading at most 500 ms before base
    // counts as 0 (small backward steps are absorbed), further back as a wrap-around.
    static std::uint32_t ElapsedSince(std::uint32_t reading, std::uint32_t base);

private:
    static std::uint32_t Read();
    void Reset();
    void TickLocked();

    std::uint32_t m_period = 0;
    std::uint32_t m_base = 0;
    std::uint32_t m_last = 0;
    std::uint32_t m_framePeriod = 0;
    std::int32_t m_elapsed = 0;
    std::int32_t m_delta = 0;
    float m_elapsedSeconds = 0.0f;
    float m_deltaSeconds = 0.0f;
    float m_rate = 0.0f;
    std::int32_t m_fixedStepOn = 0;
    std::uint32_t m_step = 0;
    float m_inverseStep = 0.0f;
    std::recursive_mutex m_lock;
};

} // namespace sv2::framework
