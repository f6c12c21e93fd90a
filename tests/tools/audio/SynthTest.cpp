// The synthesizer's level tools and loops: the limiter holds its ceiling, loudness lands on
// its target for a click and for a steady tone, and a loop cut from an arbitrary take runs
// on across its join.
#include "tools/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

audio::Signal tone(float hz, float seconds, float gain) {
    audio::Signal s;
    audio::mix(s, 0.0f, seconds, [&](float t) { return gain * std::sin(audio::TWO_PI * hz * t); });
    return s;
}

TEST(Synth, LimiterHoldsItsCeilingAndLeavesQuietPartsAlone) {
    audio::Signal s = tone(300.0f, 1.0f, 0.2f);
    for (size_t i = 11025; i < 11100; ++i)
        s[i] = 1.5f; // a burst far over the ceiling in the middle
    const audio::Signal before = s;
    audio::limit(s, -3.0f);
    EXPECT_LE(audio::peakDb(s), -3.0f + 1e-4f);
    // A quarter second away from the burst the gain is back to one.
    for (size_t i = 0; i < 5000; ++i)
        EXPECT_NEAR(s[i], before[i], 1e-4f) << i;
}

TEST(Synth, LoudnessLandsOnTheTarget) {
    struct Case {
        const char* what;
        audio::Signal sound;
    };
    audio::Signal click = tone(2000.0f, 0.05f, 1.0f);
    for (size_t i = 0; i < click.size(); ++i)
        click[i] *= std::exp(-static_cast<float>(i) / 600.0f);
    const Case cases[] = {{"a click, raised and limited", click},
                          {"a steady tone, turned down", tone(1000.0f, 0.5f, 1.0f)}};
    for (const Case& c : cases) {
        audio::Signal s = c.sound;
        audio::normalizeLoudness(s, -14.0f, -3.0f, 12.0f, 1.5f);
        EXPECT_LE(audio::peakDb(s), -3.0f + 1e-3f) << c.what;
        EXPECT_GE(audio::loudnessDb(s), -14.2f) << c.what;
        EXPECT_LE(audio::loudnessDb(s), -14.0f + 1.5f + 0.01f) << c.what;
    }
}

TEST(Synth, SeamlessLoopRunsOnAcrossItsJoin) {
    // 437 Hz does not fit the loop's 11025 frames a whole number of times.
    const audio::Signal take = tone(437.0f, 0.6f, 0.5f);
    const audio::Signal loop = audio::seamlessLoop(take, 11025, 1000);
    ASSERT_EQ(loop.size(), 11025u);
    float largest = 0.0f;
    for (size_t i = 0; i + 1 < loop.size(); ++i)
        largest = std::max(largest, std::fabs(loop[i + 1] - loop[i]));
    EXPECT_LE(std::fabs(loop.front() - loop.back()), largest * 1.01f);
    // The tone keeps its level through the crossfade.
    EXPECT_GT(audio::peakDb(audio::Signal(loop.begin(), loop.begin() + 1000)), audio::gainToDb(0.45f));
}

} // namespace
