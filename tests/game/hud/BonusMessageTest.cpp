// The bonus messages on the screen: the queue taken on its timer with the sounds, the big texts
// bursting out of the centre (alone and with their number), and the debris step on a small back
// buffer (the fading blend, the balls' push, the removal, the gravity).
#include "support/RecordingFrontEnd.h"
#include "GameTestWorld.h"

#include "framework/FrameProfiler.h"
#include "framework/VirtualResolution.h"
#include "game/ball/BallQueue.h"
#include "game/hud/BonusMessage.h"
#include "graphics/BitmapFont.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ParticleSystem.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Particle values are fixed point with 24 fraction bits, so a raw value of 6 * ONE is 6.0 and 16 *
// ONE + ONE / 2 is 16.5. Comparing raw values lets the tests ask for exact equality.
constexpr int64_t ONE = int64_t{1} << 24;
// The synthetic font: every glyph 3 pixels of ink wide and 7 rows high.
constexpr int GLYPH_WIDTH = 3;
constexpr int GLYPH_ROWS = 7;
constexpr uint32_t INK = 0x00C0FFC0;

// Row 0 of the strip holds the markers and the ink starts in row 1, hence the extra row in the
// height. Glyph g covers columns 4g to 4g + 2 with one blank column before the next, and the last
// has no gap after it. A failed ASSERT leaves this helper but not the constructor that called it.
void makeFont(BitmapFont& font) {
    const int width = BitmapFont::GLYPH_ROOM * (GLYPH_WIDTH + 1) - 1;
    ASSERT_TRUE(font.image.create(width, GLYPH_ROWS + 1));
    font.image.fill(0);
    for (int g = 0; g < BitmapFont::GLYPH_ROOM; ++g) {
        for (int c = 0; c < GLYPH_WIDTH; ++c) {
            const int x = g * (GLYPH_WIDTH + 1) + c;
            font.image.pixels[x] = BitmapFont::MARKER_COLOUR;
            for (int y = 1; y <= GLYPH_ROWS; ++y)
                font.image.pixels[y * width + x] = INK;
        }
    }
    ASSERT_TRUE(font.buildGlyphTable());
}

// One channel of the fading blend: dst + ((colour - dst) x w >> 8).
uint32_t blendChannels(uint32_t dst, uint32_t colour, int w) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((dst >> shift) & 0xFF);
        const int c = static_cast<int>((colour >> shift) & 0xFF);
        // The shift rounds a negative product down, which a division would not. For a blue of 0x60
        // fading to 0x40 at weight 3, (64 - 96) * 3 = -96 shifts to -1 and gives 95, where a
        // division would leave 96.
        out |= static_cast<uint32_t>(d + (((c - d) * w) >> 8)) << shift;
    }
    return out;
}

// The debris pool as a level start at 640x480 leaves it: the whole screen, no gravity.
void setPlayBounds(ParticleSystem& system) {
    system.left = 0;
    system.top = 1;
    system.right = 639;
    system.bottom = 479;
    system.gravity = 0;
}

// Takes the new particle to be the last in the list. A later removal can put another particle in
// that slot, so the tests read the results through at() again.
Particle& add(ParticleSystem& system, float x, float y, float vx, float vy, uint32_t colour, float life) {
    system.add(x, y, vx, vy, colour, life, 0);
    return *system.particles.at(system.particles.count - 1);
}

// Runs stepBonusParticles on its own pool and bitmap. The ball list is global, so it is emptied
// before and after each test to keep one test's balls from pushing another's particles.
class DebrisStepTest : public ::testing::Test {
protected:
    DebrisStepTest() {
        EXPECT_TRUE(target.create(16, 12));
        target.fill(BACKGROUND);
        // The back buffer is smaller now than when the level started.
        setPlayBounds(debris);
        ballDrawList.clear();
    }
    ~DebrisStepTest() override { ballDrawList.clear(); }

    // The reach is given squared, and the push is a distance in pixels added straight to the
    // position, so it works even in a step of no time.
    static void queueBall(int x, int y, int reachSquared, float pushX, float pushY) {
        BallListEntry entry;
        entry.screenX = x;
        entry.screenY = y;
        entry.reachSquared = reachSquared;
        entry.pushX = pushX;
        entry.pushY = pushY;
        ballDrawList.append(entry);
    }

    int changedPixels() const {
        int n = 0;
        for (int i = 0; i < target.width * target.height; ++i)
            n += target.pixels[i] != BACKGROUND ? 1 : 0;
        return n;
    }

    static constexpr uint32_t BACKGROUND = 0x204060;
    ParticleSystem debris;
    Bitmap target;
};

TEST_F(DebrisStepTest, AParticleMovesAgesAndFadesIntoTheBackBuffer) {
    struct Case {
        float age;
        int weight; // 255 - trunc(255 x age / life) after the step of 0.25 s
    };
    // The particle ages before it is drawn: 0.5 + 0.25 gives 255 * 0.75 = 191.25, cut to 191, and
    // a weight of 64. At weight 3 the red still moves from 32 to 34, so the pixel counts as
    // changed.
    const Case cases[] = {{0.0f, 192}, {0.5f, 64}, {0.74f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        target.fill(BACKGROUND);
        debris.particles.clear();
        Particle& p = add(debris, 4, 3, 8, 4, 0xFF8040, 1.0f);
        p.age = Fixed(c.age);
        stepBonusParticles(debris, target, 0.25f);
        ASSERT_EQ(debris.particles.count, 1);
        // 4 + 8 * 0.25 = 6 across and 3 + 4 * 0.25 = 4 down; the one changed pixel is at this new
        // place, so the move comes before the drawing.
        EXPECT_EQ(debris.particles.at(0)->x.value, 6 * ONE);
        EXPECT_EQ(debris.particles.at(0)->y.value, 4 * ONE);
        EXPECT_EQ(target.getPixel(6, 4), blendChannels(BACKGROUND, 0xFF8040, c.weight));
        EXPECT_EQ(changedPixels(), 1);
    }
}

TEST_F(DebrisStepTest, OnlyParticlesInsideTheBoundsAndTheirLifeStay) {
    struct Case {
        const char* name;
        float x, y, life;
        bool kept;
    };
    // The limits are tested on the edge itself: x equal to the right bound is already out, and an
    // age that just equals the life ends the particle. Leaving the bitmap is no reason for
    // removal, so the step has to clip its drawing separately.
    const Case cases[] = {
        {"on the back buffer", 2, 2, 1, true},
        {"in the bounds beyond the back buffer's right", 200, 5, 1, true},
        {"in the bounds below the back buffer", 5, 300, 1, true},
        {"left of the bounds", -1, 5, 1, false},
        {"above the bounds", 5, 0.5f, 1, false},
        {"on the bounds' right edge", 639, 5, 1, false},
        {"its life just ending", 5, 5, 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.fill(BACKGROUND);
        debris.particles.clear();
        add(debris, c.x, c.y, 0, 0, 0xFFFFFF, c.life);
        stepBonusParticles(debris, target, 0.1f);
        EXPECT_EQ(debris.particles.count, c.kept ? 1 : 0);
        EXPECT_EQ(changedPixels(), c.kept && c.x < 16 && c.y < 12 ? 1 : 0);
    }
}

// Blue moves from slot 2 into slot 0 when red ends, so the pass has to visit slot 0 again. Going
// straight on would leave blue without its age and its pixel for this step.
TEST_F(DebrisStepTest, ARemovedParticleIsReplacedByTheLastInTheSamePass) {
    add(debris, 1, 1, 0, 0, 0xFF0000, 0.05f); // ends in this step
    add(debris, 3, 3, 0, 0, 0x00FF00, 1);
    add(debris, 5, 5, 0, 0, 0x0000FF, 1);
    stepBonusParticles(debris, target, 0.1f);
    ASSERT_EQ(debris.particles.count, 2);
    EXPECT_EQ(debris.particles.at(0)->colour, 0x0000FFu) << "the last took the slot";
    EXPECT_EQ(debris.particles.at(1)->colour, 0x00FF00u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(debris.particles.at(i)->age.value, Fixed(0.1f).value) << "each aged once";
    EXPECT_NE(target.getPixel(5, 5), BACKGROUND) << "and drawn";
    EXPECT_NE(target.getPixel(3, 3), BACKGROUND);
    EXPECT_EQ(target.getPixel(1, 1), BACKGROUND);
}

TEST_F(DebrisStepTest, TheFirstFourQueuedBallsPushTheParticlesTheyReach) {
    Particle& near = add(debris, 6, 4, 0, 0, 0xFFFFFF, 1);
    (void)near;
    add(debris, 12, 10, 0, 0, 0xFFFFFF, 1);
    // Squared distance 5 from the first particle: within a reach of 8, not of 5.
    queueBall(8, 5, 8, 2.0f, -1.0f);
    // At squared distance 5 a reach of 5 fails, so the comparison is strict. The first push puts
    // the particle at (8, 3), only 4 from this ball, so the expected place also rules out
    // measuring again from the pushed position.
    queueBall(8, 5, 5, 100.0f, 100.0f);
    stepBonusParticles(debris, target, 0.0f);
    // The push follows the drawing: the pixel appears at (6, 4) although the particle ends the
    // step at (8, 3).
    EXPECT_NE(target.getPixel(6, 4), BACKGROUND) << "drawn where it was";
    EXPECT_EQ(debris.particles.at(0)->x.value, 8 * ONE);
    EXPECT_EQ(debris.particles.at(0)->y.value, 3 * ONE);
    EXPECT_EQ(debris.particles.at(1)->x.value, 12 * ONE) << "out of reach";

    // A fifth ball pushes nothing.
    ballDrawList.clear();
    // These four reach no particle but still use up the four places, so the limit counts queue
    // entries and not hits.
    for (int i = 0; i < 4; ++i)
        queueBall(200, 200, 8, 50.0f, 50.0f);
    queueBall(12, 10, 8, 3.0f, 0.0f);
    stepBonusParticles(debris, target, 0.0f);
    EXPECT_EQ(debris.particles.at(1)->x.value, 12 * ONE);
    // Dropping one entry from the front moves the ball at (12, 10) from fifth to fourth place.
    ballDrawList.removeAt(0, 1);
    stepBonusParticles(debris, target, 0.0f);
    EXPECT_EQ(debris.particles.at(1)->x.value, 15 * ONE) << "as the fourth it does";
}

TEST_F(DebrisStepTest, GravityAddsToTheFallBeforeTheMove) {
    struct Case {
        float gravity;
        int64_t vy, y; // after one step of 0.5 s from (2, 2) at vy 4
    };
    // With gravity 50 the speed becomes 4 + 50 * 0.5 = 29 and the row 2 + 29 * 0.5 = 16.5; moving
    // first would give row 4. Row 16.5 is below the bitmap but inside the bounds, so the particle
    // stays.
    const Case cases[] = {{0.0f, 4 * ONE, 4 * ONE}, {50.0f, 29 * ONE, 16 * ONE + ONE / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravity);
        debris.particles.clear();
        debris.gravity = c.gravity;
        add(debris, 2, 2, 0, 4, 0xFFFFFF, 10);
        stepBonusParticles(debris, target, 0.5f);
        ASSERT_EQ(debris.particles.count, 1);
        EXPECT_EQ(debris.particles.at(0)->vy.value, c.vy);
        EXPECT_EQ(debris.particles.at(0)->y.value, c.y);
    }
}

// Sets up the globals that showBigText and updateBonusText work on: the font pointer, the text
// bitmap, the debris pool, the queue and its timer.
class BigTextTest : public ::testing::Test {
protected:
    BigTextTest() {
        makeFont(font);
        bigTextFont = &font;
        // The height is read from the font, so makeFont has to run first.
        EXPECT_TRUE(bonusTextBitmap.create(514, font.lineHeight()));
        debrisParticles.particles.clear();
        setPlayBounds(debrisParticles);
        bonusQueue.clear();
        // A timer of zero lets the first update take a message at once.
        bonusTimer = 0;
        ballDrawList.clear();
    }
    ~BigTextTest() override {
        // The font is a member and is destroyed after this body, so the global pointer to it must
        // be dropped here.
        bigTextFont = nullptr;
        bonusTextBitmap.release();
        debrisParticles.particles.clear();
        bonusQueue.clear();
    }

    // The particles starting at screen row y (all at the centre column), and the fastest of
    // them in each direction.
    struct Burst {
        int count = 0;
        float maxVx = 0, maxVy = 0;
    };
    static Burst burstFrom(float y) {
        Burst b;
        for (int i = 0; i < debrisParticles.particles.count; ++i) {
            const Particle& p = *debrisParticles.particles.at(i);
            // A text's particles all start on one row, so the exact raw value tells the text from
            // the number. Particles elsewhere are skipped, which is why the tests also compare the
            // counts with the whole pool.
            if (p.y.value != Fixed(y).value)
                continue;
            EXPECT_EQ(p.x.value, 320 * ONE);
            EXPECT_EQ(p.life.value, Fixed(5.0f).value);
            EXPECT_EQ(p.colour, INK);
            ++b.count;
            b.maxVx = std::max(b.maxVx, std::fabs(p.vx.toFloat()));
            b.maxVy = std::max(b.maxVy, std::fabs(p.vy.toFloat()));
        }
        return b;
    }
    // Speeds 14 to 15 times the spread factor times the farthest offset from the centre: 3
    // rows, and 3 columns of two letters or 4 of three.
    static void expectSpread(const Burst& b, int spread, int columns) {
        // For a spread of 6 and 3 columns the scale is about 0.408, so the fastest sideways speed
        // must lie between about 17.1 and 18.4. The 0.01 allows for rounding.
        const float scale = 1.0f / std::sqrt(static_cast<float>(spread));
        EXPECT_GE(b.maxVx, 14.0f * scale * columns - 0.01f);
        EXPECT_LE(b.maxVx, 15.0f * scale * columns + 0.01f);
        EXPECT_GE(b.maxVy, 14.0f * scale * 3 - 0.01f);
        EXPECT_LE(b.maxVy, 15.0f * scale * 3 + 0.01f);
    }

    GameTestWorld world;
    BitmapFont font;
};

TEST_F(BigTextTest, ATextBurstsFromTheScreenCentre) {
    showBigText(0, "AB");
    const Burst b = burstFrom(240);
    EXPECT_EQ(b.count, 2 * GLYPH_WIDTH * GLYPH_ROWS);
    EXPECT_EQ(b.count, debrisParticles.particles.count);
    // Width 6 and height 7: 1/sqrt(3 + 3).
    expectSpread(b, 6, 3);
}

TEST_F(BigTextTest, WithPointsTheTextGoesAboveAndTheNumberBelow) {
    showBigText(100, "AB");
    // A third of the font height either side of row 240: the text starts at about 237.67 and the
    // number at about 242.33.
    const float third = 7.0f / 3.0f;
    const Burst text = burstFrom(240 - third);
    const Burst number = burstFrom(240 + third);
    EXPECT_EQ(text.count, 2 * GLYPH_WIDTH * GLYPH_ROWS);
    EXPECT_EQ(number.count, 3 * GLYPH_WIDTH * GLYPH_ROWS);
    EXPECT_EQ(text.count + number.count, debrisParticles.particles.count);
    // The spread takes twice the font height: 1/sqrt(3 + 7) and 1/sqrt(4 + 7).
    expectSpread(text, 10, 3);
    expectSpread(number, 11, 4);
}

// Font and bitmap are taken away in turn, each time with and without points, because the two calls
// place their texts differently.
TEST_F(BigTextTest, NoFontOrNoBitmapBurstsNothing) {
    bigTextFont = nullptr;
    showBigText(0, "AB");
    showBigText(5, "AB");
    EXPECT_EQ(debrisParticles.particles.count, 0);
    bigTextFont = &font;
    bonusTextBitmap.release();
    showBigText(0, "AB");
    showBigText(5, "AB");
    EXPECT_EQ(debrisParticles.particles.count, 0);
}

TEST_F(BigTextTest, TheQueueIsTakenOnItsTimerWithTheSounds) {
    testsupport::RecordingFrontEnd sounds;
    sectionNames.clear();
    bonusQueue.append(BonusMessage(0, "AB", 0.5f, "a.wav"));
    bonusQueue.append(BonusMessage(0, nullptr, 0.3f, "b.wav"));
    bonusQueue.append(BonusMessage(0, "C", 0.2f, nullptr));
    const int perLetter = GLYPH_WIDTH * GLYPH_ROWS;

    updateBonusText(0.1f);
    EXPECT_EQ(bonusQueue.count, 2);
    // The timer holds the message's full 0.5 s; the 0.1 s of this frame is not taken off it.
    EXPECT_FLOAT_EQ(bonusTimer, 0.5f);
    EXPECT_EQ(debrisParticles.particles.count, 2 * perLetter);
    ASSERT_EQ(sounds.sounds.size(), 1u);
    EXPECT_EQ(sounds.sounds[0].name, "a.wav");
    EXPECT_EQ(sounds.sounds[0].pan, 0) << "centred";

    // 0.1 s is left after this call, and the next one, of 0.2 s, runs the timer out and takes the
    // second message.
    updateBonusText(0.4f);
    EXPECT_EQ(bonusQueue.count, 2) << "its time is not up";
    updateBonusText(0.2f);
    EXPECT_EQ(bonusQueue.count, 1);
    EXPECT_EQ(debrisParticles.particles.count, 2 * perLetter) << "a message without text bursts nothing";
    EXPECT_EQ(sounds.playCount("b.wav"), 1);

    updateBonusText(0.31f);
    EXPECT_EQ(bonusQueue.count, 0);
    // The first text's 42 particles are still there beside the 21 of "C": about one second has
    // passed of their 5 s life, and at under 19 pixels a second they are far from the bounds.
    EXPECT_EQ(debrisParticles.particles.count, 3 * perLetter);
    EXPECT_EQ(sounds.sounds.size(), 2u) << "a message without sound plays nothing";

    // The burst drew into the back buffer around the centre.
    int lit = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 280; x < 360; ++x)
            lit += screenBitmap.getPixel(x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, 0);
    bool timed = false;
    for (int i = 0; i < sectionNames.count; ++i)
        timed = timed || *sectionNames.at(i) == "bonus udc";
    // The list was emptied at the start of the test, so the name must come from these updates and
    // not from an earlier test.
    EXPECT_TRUE(timed);
}

} // namespace
