// The frame profiler's per-section tables, sampled with a stepped clock.
#include "framework/FrameProfiler.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

class FrameProfilerTest : public ::testing::Test {
protected:
    // The tables are globals that run in parallel, one row per section (ringSamples has a whole
    // ring per section), so they must be emptied together. Leftover rows from another test would
    // shift the positions checked here.
    void SetUp() override {
        sectionNames.clear();
        frameTotals.clear();
        ringSamples.clear();
        ringAverages.clear();
        callCounts.clear();
        accumulated.clear();
        callAverages.clear();
        ringIndex = 0;
        profilerClock.reset();
    }

    // Samples the section as having taken the given seconds.
    void sample(const char* name, double seconds) {
        // The stopwatch has to start before the clock is advanced, so that the elapsed time is the
        // given step and not real time.
        Stopwatch watch;
        clock.advance(seconds);
        profileSection(name, watch);
    }

    platform::SteppedClock clock;
};

TEST_F(FrameProfilerTest, FrameBeforeAnySectionOnlyMovesTheRing) {
    // Nine frames move the index from 0 to 9, and the tenth wraps it to 0.
    for (int i = 0; i < 9; ++i) {
        profileFrame();
    }
    EXPECT_EQ(ringIndex, 9);
    profileFrame();
    EXPECT_EQ(ringIndex, 0);
    EXPECT_EQ(sectionNames.count, 0);
}

TEST_F(FrameProfilerTest, FirstSampleAveragesZeroThenNineOfItsValue) {
    sample("obj ud", 0.010);
    ASSERT_EQ(sectionNames.count, 1);
    EXPECT_STREQ(sectionNames.at(0)->cStr(), "obj ud");
    EXPECT_FLOAT_EQ(*ringAverages.at(0), 0.0f);
    EXPECT_FLOAT_EQ(*callAverages.at(0), 0.010f);
    EXPECT_EQ(ringSamples.count, PROFILER_RING_SIZE);

    profileFrame();
    sample("obj ud", 0.020);
    // The first sample fills all ten slots with 0.010 although the average still shows 0. The
    // second replaces one slot: (0.090 + 0.020) * 0.1 = 0.011.
    EXPECT_NEAR(*ringAverages.at(0), (9 * 0.010 + 0.020) * 0.1, 1e-6);
    EXPECT_NEAR(*frameTotals.at(0), 0.020, 1e-6);
    EXPECT_EQ(*callCounts.at(0), 2);
}

TEST_F(FrameProfilerTest, SectionsKeepTheOrderOfFirstUseAndTotalsPerFrame) {
    // The repeated name adds to its existing row, 0.001 + 0.003 = 0.004, and opens no third one.
    sample("ball drw", 0.001);
    sample("obj ud", 0.002);
    sample("ball drw", 0.003);
    ASSERT_EQ(sectionNames.count, 2);
    EXPECT_STREQ(sectionNames.at(1)->cStr(), "obj ud");
    EXPECT_NEAR(*frameTotals.at(0), 0.004, 1e-6);
    EXPECT_EQ(ringSamples.count, 2 * PROFILER_RING_SIZE);
    profileFrame();
    EXPECT_FLOAT_EQ(*frameTotals.at(0), 0.0f);
    EXPECT_FLOAT_EQ(*frameTotals.at(1), 0.0f);
}

TEST_F(FrameProfilerTest, PerCallAveragesRollOverOnceASecond) {
    sample("obj ud", 0.25);
    sample("obj ud", 0.25);
    sample("obj ud", 0.25);
    profileFrame(); // 0.75 s so far: no roll-over
    EXPECT_EQ(*callCounts.at(0), 3);
    sample("obj ud", 0.25);
    // Takes the time to 1.01 s, clear of the one-second limit. Four calls of 0.25 s then average
    // 1.0 / 4 = 0.25.
    clock.advance(0.01);
    profileFrame();
    EXPECT_NEAR(*callAverages.at(0), 0.25, 1e-6);
    EXPECT_EQ(*callCounts.at(0), 0);
    EXPECT_FLOAT_EQ(*accumulated.at(0), 0.0f);

    sample("late", 0.1);
    clock.advance(1.0);
    profileFrame(); // a section without calls in the last second averages 0
    EXPECT_FLOAT_EQ(*callAverages.at(0), 0.0f);
    EXPECT_NEAR(*callAverages.at(1), 0.1, 1e-6);
}

} // namespace
