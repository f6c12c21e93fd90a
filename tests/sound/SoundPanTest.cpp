// Effects are panned by their column on the play screen.
#include "framework/VirtualResolution.h"
#include "sound/GameSound.h"

#include <gtest/gtest.h>

TEST(SoundPan, PanFollowsTheColumn) {
    renderWidth = 640;
    struct Case {
        float x;
        int pan;
    };
    const Case cases[] = {{-1, 0}, {0, -100}, {320, 0}, {640, 100}, {100, -68}, {500.9f, 56}, {319.5f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(soundPanAt(c.x), c.pan) << c.x;
    playSoundAt("ball_wall.wav", 100, false);
}
