// The ball draw queue: each ball's push on the bonus-text debris from its velocity and the
// time step, only above 30 frames per second, and a ball dropped when the queue cannot grow.
#include "PlayTestWorld.h"

#include "framework/Allocation.h"
#include "game/ball/BallQueue.h"

namespace {

class BallQueueTest : public PlayTestWorld {
protected:
    BallQueueTest() { ballDrawList.clear(); }
    ~BallQueueTest() override { ballDrawList.clear(); }
};

TEST_F(BallQueueTest, ThePushNeedsMoreThanThirtyFramesPerSecond) {
    struct Case {
        float fps;
        float pushX, pushY;
        int screenX, screenY, reachSquared;
    } cases[] = {
        {31, 2.8f, 1.4f, 100, 180, 50},
        {120, 2.8f, 1.4f, 100, 180, 50},
        {30, 0, 0, 0, 0, 0},
        {12, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        ballDrawList.clear();
        GameTestWorld::clearWorld();
        currentFps = c.fps;
        Ball* ball = addBall(100.7f, 300.4f, 200, -100);
        queueBallDraw(0.02f, ball);
        // Queued and drawn whatever the frame rate.
        ASSERT_EQ(ballDrawList.count, 1);
        const BallListEntry& e = *ballDrawList.at(0);
        EXPECT_EQ(e.ball, ball);
        EXPECT_NEAR(e.pushX, c.pushX, 1e-5f);
        EXPECT_NEAR(e.pushY, c.pushY, 1e-5f); // screen y grows downward
        EXPECT_EQ(e.screenX, c.screenX);
        EXPECT_EQ(e.screenY, c.screenY);
        EXPECT_EQ(e.reachSquared, c.reachSquared);
    }
}

TEST_F(BallQueueTest, TheReachFollowsTheTruncatedHalfWidth) {
    Ball* ball = addBall(320, 200, 0, 0);
    ball->width = 15; // r = 7
    queueBallDraw(0.01f, ball);
    ball->width = 1; // r = 0: nothing is in reach
    queueBallDraw(0.01f, ball);
    ASSERT_EQ(ballDrawList.count, 2);
    EXPECT_EQ(ballDrawList.at(0)->reachSquared, 98);
    EXPECT_EQ(ballDrawList.at(1)->reachSquared, 0);
}

TEST_F(BallQueueTest, NothingIsQueuedWhenTheQueueCannotGrow) {
    Ball* first = addBall(100, 100, 10, 10);
    Ball* second = addBall(200, 100, 10, 10);
    queueBallDraw(0.01f, first);
    ASSERT_EQ(ballDrawList.count, ballDrawList.capacity);
    setAllocationFailureCountdown(1);
    queueBallDraw(0.01f, second);
    setAllocationFailureCountdown(0);
    ASSERT_EQ(ballDrawList.count, 1);
    EXPECT_EQ(ballDrawList.at(0)->ball, first);
}

} // namespace
