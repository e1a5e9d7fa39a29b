/*
 * Checks four small framework services through their public calls, with fixed numbers where the
 * result is exact and lower bounds where real time passes. The random, clock, memory and thread
 * objects are local to their tests, and the started memory and thread managers are stopped before
 * the test ends. Memory blocks need a started heap, and thread jobs need a started manager. The
 * thread tests share one atomic sum, which has to be reset before a batch is submitted and read
 * after the wait, or at once when jobs run inline.
 */
#include "framework/ClockService.h"
#include "framework/MemoryManager.h"
#include "framework/RandomService.h"
#include "framework/ThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

using namespace sv2::framework;

TEST(RandomServiceTest, FollowsTheClassicGeneratorAndRepeatsAfterTheTable) {
    rndRandomClass random;
    random.Start();
    EXPECT_EQ(random.GetSeed(), 1);
    // srand(1): rand() gives 41, 18467, 6334, ...
    EXPECT_FLOAT_EQ(random.RandomScaled(32768.0f), 41.0f);
    // The second draw is scaled by 32767, not 32768, and truncated: 18467 / 32768 * 32767 is about
    // 18466.4, so 18466 is expected.
    EXPECT_EQ(random.Random15(), static_cast<int>(18467.0f / 32768.0f * 32767.0f));
    EXPECT_EQ(random.RandomBelow(32768), 6334);

    random.Seed(1);
    std::vector<float> first;
    for (int i = 0; i < 4096; ++i) {
        const float v = random.RandomScaled(1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        first.push_back(v);
    }
    // The loop used up 4096 draws, so this one has wrapped round to the start of the table.
    EXPECT_EQ(random.RandomScaled(1.0f), first[0]) << "draw 4097 repeats draw 1";

    random.Seed(77);
    for (int i = 0; i < 5000; ++i) {
        const int below = random.RandomBelow(10);
        ASSERT_GE(below, 0);
        ASSERT_LT(below, 10);
    }
    EXPECT_EQ(random.GetSeed(), 77);
}

TEST(ClockServiceTest, ElapsedAbsorbsSmallBackwardStepsAndWraps) {
    struct Case {
        std::uint32_t reading, base, elapsed;
    };
    // A reading up to 500 behind its base counts as no time. 1499 is 501 behind and is taken as a
    // wrap: the plain unsigned difference is 0xFFFFFFFF - 500, and the result is again one less.
    const Case cases[] = {
        {5000, 2000, 3000},        {1700, 2000, 0}, {1500, 2000, 0}, {1499, 2000, 0xFFFFFFFFu - 501},
        {10, 0xFFFFFF00u, 0x109u}, // across the wrap: one less than the true 0x10A, as the game counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(clkClockClass::ElapsedSince(c.reading, c.base), c.elapsed) << c.reading << " " << c.base;
}

TEST(ClockServiceTest, TicksMeasureTimeAndFixedStepSetsTheFramePeriod) {
    clkClockClass clock;
    clock.Start();
    EXPECT_EQ(clock.Period(), 1u);
    clock.WaitSinceTick(20);
    clock.Tick();
    EXPECT_GE(clock.GetDeltaMs(), 20);
    EXPECT_GT(clock.GetRate(), 0.0f);
    EXPECT_FLOAT_EQ(clock.GetDeltaSeconds(), static_cast<float>(clock.GetDeltaMs()) * 0.001f);
    clock.SetFixedStep(1, 10);
    clock.WaitSinceTick(25);
    clock.Tick();
    // At least 25 ms have passed and the step is 10, so the period is rounded up to 30 or, after a
    // longer wait, a higher multiple of 10.
    EXPECT_GE(clock.FramePeriod(), 30u);
    EXPECT_EQ(clock.FramePeriod() % 10, 0u);
    clock.SetFixedStep(1, 0); // off
    // With the fixed step off, a period set by hand has to survive the next Tick.
    clock.SetFramePeriod(16);
    clock.Tick();
    EXPECT_EQ(clock.FramePeriod(), 16u);
}

TEST(MemoryManagerTest, BlocksAreRoundedToEvenSizesAndFreedWithTheHeap) {
    memMemoryManagerClass memory;
    EXPECT_EQ(memory.AllocateBlock(8, 0, 0, 0), nullptr) << "no heap before the start step";
    memory.Start();
    EXPECT_EQ(memory.AllocateBlock(0, 0, 0, 0), nullptr);
    void* odd = memory.AllocateBlock(3, 0, 0, 0);
    ASSERT_NE(odd, nullptr);
    std::memset(odd, 0xAB, 4); // four usable bytes
    void* kept = memory.AllocateBlock(10, 0, 0, 0);
    EXPECT_EQ(memory.BlockCount(), 2u);
    memory.FreeBlock(odd);
    memory.FreeBlock(nullptr);
    EXPECT_EQ(memory.BlockCount(), 1u);
    EXPECT_NE(kept, nullptr);
    memory.Stop(); // frees the block still held
    EXPECT_EQ(memory.BlockCount(), 0u);
    EXPECT_FALSE(memory.HasHeap());
}

// Atomic because several workers add to it at the same time.
std::atomic<int> gJobSum{0};
void AddJob(std::int32_t value) {
    gJobSum += value;
}

TEST(ThreadManagerTest, OneProcessorRunsJobsInline) {
    mtdThreadManagerClass threads;
    threads.Start(1);
    EXPECT_FALSE(threads.IsActive());
    gJobSum = 0;
    threads.SubmitJob(AddJob, 5);
    EXPECT_EQ(gJobSum.load(), 5) << "ran at once";
    threads.WaitForJobs();
    threads.Stop();
}

TEST(ThreadManagerTest, WorkersRunEveryJobBeforeWaitReturnsAndAgainAfterIt) {
    mtdThreadManagerClass threads;
    threads.Start(3);
    ASSERT_TRUE(threads.IsActive());
    EXPECT_EQ(threads.RunningThreads(), 3);
    for (int round = 0; round < 3; ++round) {
        gJobSum = 0;
        for (int i = 1; i <= 1000; ++i)
            threads.SubmitJob(AddJob, i);
        threads.WaitForJobs();
        // 1 + 2 + ... + 1000 = 1000 * 1001 / 2 = 500500; a smaller sum means that WaitForJobs
        // returned with jobs still open.
        EXPECT_EQ(gJobSum.load(), 500500) << "round " << round;
    }
    threads.RunJobsInline();
    gJobSum = 0;
    threads.SubmitJob(AddJob, 9);
    // Read before WaitForJobs, so the job must have run inside SubmitJob although workers were
    // started.
    EXPECT_EQ(gJobSum.load(), 9);
    threads.WaitForJobs();
    threads.Stop();
    EXPECT_EQ(threads.RunningThreads(), 0);
}

} // namespace
