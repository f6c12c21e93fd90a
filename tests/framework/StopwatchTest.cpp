// Stopwatch against a stepped clock whose counter and tick count move apart.
#include "framework/Stopwatch.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(StopwatchTest, FullResolutionWhileTheClocksAgree) {
    // The clock comes before the watch because the watch takes its first reading when constructed.
    platform::SteppedClock clock;
    Stopwatch watch;
    clock.advanceCounter(123'456); // 12.3456 ms at 10 MHz
    clock.advanceTicks(12);
    // The counter says 12.3456 ms and the ticks 12 ms. They are close enough for the counter's
    // fraction to be kept, while elapsedMs gives whole milliseconds.
    EXPECT_DOUBLE_EQ(watch.elapsed(), 123'456.0 / 10'000'000.0);
    EXPECT_EQ(watch.elapsedMs(), 12);
    EXPECT_EQ(watch.deltaTicks, 12u);
    EXPECT_EQ(watch.deltaCount, 123'456);
}

TEST(StopwatchTest, TheTickCountWinsWhenTheCounterJumps) {
    struct Case {
        const char* what;
        int64_t counterStep;
        uint32_t tickStep;
        double expected;
    };
    // At 10 MHz, 5'160'000 counts are 516 ms, exactly 500 more than the 16 ticks, and still
    // accepted. 5'170'000 counts are 517 ms, one past the limit, so the ticks decide.
    const Case cases[] = {
        {"counter a second ahead", 10'016'000, 16, 0.016},
        {"counter 501 ms ahead", 5'170'000, 16, 0.016},
        {"counter exactly 500 ms ahead still trusted", 5'160'000, 16, 0.516},
        {"counter running backwards", -10'000'000, 16, 0.016},
    };
    for (const Case& c : cases) {
        platform::SteppedClock clock;
        Stopwatch watch;
        clock.advanceCounter(c.counterStep);
        clock.advanceTicks(c.tickStep);
        EXPECT_NEAR(watch.elapsed(), c.expected, 1e-9) << c.what;
    }
}

TEST(StopwatchTest, WithoutACounterItTimesByTicks) {
    platform::SteppedClock clock;
    // Set before the watch is built, since its constructor decides whether there is a counter.
    clock.frequency = 0;
    Stopwatch watch;
    EXPECT_EQ(watch.hasCounter, 0);
    clock.advanceCounter(999'999);
    clock.advanceTicks(40);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.040);

    platform::SteppedClock failing;
    failing.frequencyFails = true;
    Stopwatch other;
    EXPECT_EQ(other.hasCounter, 0);
    failing.advanceTicks(7);
    EXPECT_DOUBLE_EQ(other.elapsed(), 0.007);
}

TEST(StopwatchTest, AFailedReadingClearsTheCounterForGood) {
    platform::SteppedClock clock;
    Stopwatch watch;
    // The constructor's reading succeeded, so the failure is first met in elapsed, which falls
    // back to ticks and clears hasCounter.
    clock.counterFails = true;
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.25);
    EXPECT_EQ(watch.hasCounter, 0);
    clock.counterFails = false;
    clock.advanceCounter(1); // would give a fraction of a ms if the counter were still read
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.25);
}

TEST(StopwatchTest, TheTickWrapLosesNoMillisecond) {
    platform::SteppedClock clock;
    clock.ticks = 0xFFFFFFF0u;
    clock.frequency = 0;
    Stopwatch watch;
    // Unsigned subtraction carries across the wrap: 0x10 - 0xFFFFFFF0 is 0x20, or 32 ms.
    clock.advanceTicks(0x20); // the count wraps to 0x10
    EXPECT_EQ(watch.elapsedMs(), 32);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.032);
}

TEST(StopwatchTest, LongIntervalsFallBackToMilliseconds) {
    platform::SteppedClock clock;
    Stopwatch watch;
    // 500 s at 10 MHz is 5e9 counts, beyond 32 bits.
    clock.advanceCounter(5'000'004'321);
    clock.advanceTicks(500'000);
    // The counter differs from the ticks by under half a millisecond, so the exact 500.0 comes
    // from the interval's length and not from the jump rule.
    EXPECT_DOUBLE_EQ(watch.elapsed(), 500.0);
}

TEST(StopwatchTest, StartAndResetTakeTheStartAgain) {
    platform::SteppedClock clock;
    Stopwatch watch;
    clock.advance(1.5);
    watch.start();
    clock.advance(0.02);
    EXPECT_NEAR(watch.elapsed(), 0.02, 1e-9);
    clock.advance(0.5);
    // The clock stands still between reset and the reading, so nothing has elapsed.
    watch.reset();
    EXPECT_EQ(watch.hasCounter, 1);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.0);
}

} // namespace
