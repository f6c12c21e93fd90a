// The sparks of a played level: a Demo level from the built content is started as the game
// starts it and played through the play step; the sparks the ball gives off at its hits show
// in the back buffer as plus signs fading over their life, and once the ball stops giving
// them off they are gone, from the spark system and from the picture, after their life.
#include "LevelFlowTestWorld.h"

#include "game/ball/Ball.h"
#include "game/bricks/BrickHit.h"
#include "graphics/BitmapKernels.h"
#include "graphics/ParticleSystem.h"
#include "graphics/ScreenBitmaps.h"

#include <vector>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr double FRAME = 0.01;

class BallSparksInPlay : public flowtest::LevelFlowTest {
protected:
    // The player plays the built Demo package from its first level.
    void playDemo() {
        ASSERT_NO_FATAL_FAILURE(useBuiltDemoPackage());
        GameSession& s = gameSession;
        s.starField = 0;
        s.sparkEffects = 1;
        s.profile.hintsSeen[8] = s.profile.hintsSeen[10] = 1;
        ASSERT_TRUE(loadLevelNow());
        ASSERT_GT(countRequiredBricks(), 0);
    }

    // One frame onto a black back buffer (the play screen's background draws nothing here).
    void frame() {
        screenBitmap.fill(0);
        clock.advance(FRAME);
        runGameFrame();
    }

    uint32_t pixel(int x, int y) const { return screenBitmap.pixels[y * WIDTH + x]; }

    platform::SteppedClock clock;
};

// A spark's strength by its age: full when fresh, nothing at the end of its life.
uint32_t sparkAlpha(const Particle& p) {
    return static_cast<uint32_t>((255 - (fixedDiv(fixedScale(p.age, 255.0f), p.life).value >> 24)) & 0xFF);
}

struct Point {
    int x, y;
};
constexpr Point PLUS[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr Point DIAGONALS[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

TEST_F(BallSparksInPlay, ShowAsPlusSignsAndAreGoneAfterTheirLife) {
    playDemo();
    for (int i = 0; i < 2000 && !playStarted; ++i)
        frame();
    ASSERT_EQ(playStarted, 1);
    Ball* ball = putBallInPlay(320, 120, 160, 200);

    // Play until enough sparks were seen on their own, over black: each one's five pixels are
    // its colour blended in by its age.
    std::vector<Point> lastShown;
    int checked = 0;
    int framesWithSparks = 0;
    for (int i = 0; i < 3000 && checked < 200; ++i) {
        ASSERT_EQ(ballCount, 1) << "the ball was lost at frame " << i;
        worldBat->x = ball->x;
        frame();
        const DynArray<Particle>& sparks = effectParticles.particles;
        if (sparks.count == 0)
            continue;
        ++framesWithSparks;
        std::vector<uint8_t> cover(WIDTH * HEIGHT);
        for (int k = 0; k < sparks.count; ++k) {
            const Particle& p = *sparks.at(k);
            for (const Point& d : PLUS) {
                const int x = p.x.toInt() + d.x, y = p.y.toInt() + d.y;
                ASSERT_TRUE(x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT) << "a spark off the screen";
                ++cover[static_cast<size_t>(y * WIDTH + x)];
            }
        }
        const float ballLeft = ball->x - ball->width * 0.5f - 2, ballRight = ball->x + ball->width * 0.5f + 2;
        const float ballTop = HEIGHT - ball->y - ball->height * 0.5f - 2;
        const float ballBottom = HEIGHT - ball->y + ball->height * 0.5f + 2;
        lastShown.clear();
        for (int k = 0; k < sparks.count; ++k) {
            const Particle& p = *sparks.at(k);
            const int px = p.x.toInt(), py = p.y.toInt();
            const uint32_t alpha = sparkAlpha(p);
            // The ball is drawn over the sparks; sparks over each other or over other things
            // blend with them.
            if (alpha < 16 || (px >= ballLeft && px <= ballRight && py >= ballTop && py <= ballBottom))
                continue;
            bool alone = true;
            for (const Point& d : PLUS)
                alone = alone && cover[static_cast<size_t>((py + d.y) * WIDTH + px + d.x)] == 1;
            for (const Point& d : DIAGONALS) {
                const size_t at = static_cast<size_t>((py + d.y) * WIDTH + px + d.x);
                alone = alone && cover[at] == 0 && screenBitmap.pixels[at] == 0;
            }
            if (!alone)
                continue;
            const uint32_t expected = bitmapkernels::blend(0, p.colour, alpha);
            for (const Point& d : PLUS)
                ASSERT_EQ(pixel(px + d.x, py + d.y), expected) << "spark at " << px << ", " << py;
            lastShown.push_back({px, py});
            ++checked;
        }
    }
    EXPECT_GE(checked, 200);
    EXPECT_GE(framesWithSparks, 10);

    // The ball stops: no more sparks come, and those there are end with their life (0.2 s).
    ball->vx = ball->vy = 0;
    for (int i = 0; i < 25; ++i)
        frame();
    EXPECT_EQ(effectParticles.particles.count, 0);
    for (const Point& shown : lastShown) {
        for (const Point& d : PLUS)
            EXPECT_EQ(pixel(shown.x + d.x, shown.y + d.y), 0u) << shown.x << ", " << shown.y;
    }
}

} // namespace
