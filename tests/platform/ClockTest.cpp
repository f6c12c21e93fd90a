// The platform clocks: the real ones run forward together, a stepped one moves each by hand.
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The same free functions are read twice, once from the real clocks and once while SteppedClock
// objects are alive and supply the readings.
TEST(ClockTest, RealClocksRunForward) {
    int64_t frequency = 0;
    ASSERT_TRUE(platform::QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency, platform::PERFORMANCE_FREQUENCY);
    int64_t before = 0;
    int64_t after = 0;
    ASSERT_TRUE(platform::QueryPerformanceCounter(&before));
    const DWORD ticksBefore = platform::GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(platform::QueryPerformanceCounter(&after));
    // A fiftieth of the frequency is the number of counts in the 20 ms slept.
    EXPECT_GE(after - before, frequency / 50);
    // Ticks are whole milliseconds, so a 20 ms sleep may show as 19.
    EXPECT_GE(platform::GetTickCount() - ticksBefore, 19u);
}

TEST(ClockTest, SteppedClockDrivesEachSourceApartAndRestoresThePrevious) {
    platform::SteppedClock outer;
    outer.ticks = 100;
    {
        platform::SteppedClock inner;
        inner.advanceTicks(5);
        inner.advanceCounter(42);
        int64_t count = -1;
        ASSERT_TRUE(platform::QueryPerformanceCounter(&count));
        EXPECT_EQ(count, 42);
        EXPECT_EQ(platform::GetTickCount(), 5u);
        inner.counterFails = true;
        EXPECT_FALSE(platform::QueryPerformanceCounter(&count));
        // A failed read leaves the caller's value as it was.
        EXPECT_EQ(count, 42);
        // Half a second adds 500 to the 5 ticks, and the counter moves on even while its reads
        // fail.
        inner.advance(0.5);
        EXPECT_EQ(inner.ticks, 505u);
        EXPECT_EQ(inner.counter, 42 + 5'000'000);
    }
    EXPECT_EQ(platform::GetTickCount(), 100u);
}

} // namespace
