// Whether the mouse points at an object: the box edges in both axes, the screen's y axis, and
// no object.
#include "GameTestWorld.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "game/play/ObjectHints.h"
#include "game/world/GameObject.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectHints, IsMouseOverTakesTheLeftAndBottomEdgesButNotTheRightAndTop) {
    GameTestWorld world;
    GameObject box;
    box.x = 100.5f;
    box.y = 50;
    box.width = 20;
    box.height = 10;
    // Columns trunc(90.5) = 90 .. trunc(110.5) = 110 exclusive; rows 45 .. 55 exclusive
    // counted up from the bottom, so screen rows 480 - 54 .. 480 - 45.
    struct Case {
        int x, y;
        bool over;
    };
    const Case cases[] = {
        {90, 430, true},  {89, 430, false},  {109, 430, true}, {110, 430, false},
        {100, 435, true}, {100, 436, false}, {100, 426, true}, {100, 425, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        mouseX = c.x;
        mouseY = c.y;
        EXPECT_EQ(isMouseOver(&box), c.over);
    }
    EXPECT_FALSE(isMouseOver(nullptr));
    mouseX = mouseY = 0;
}

} // namespace
