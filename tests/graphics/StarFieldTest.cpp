// The star field: where a star that left the field or expired comes back and with what
// brightness and speed, the pass that advances the replacement, the guards of a field without
// height or stars without speed, and both ways of drawing the stars.
#include "graphics/StarField.h"

#include "framework/CrtRandom.h"
#include "graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int64_t ONE = 1 << 24;
constexpr int LEFT = 10, TOP = 20, RIGHT = 110, BOTTOM = 220;

void bound(StarField& field, int top = TOP, int bottom = BOTTOM) {
    field.left = LEFT;
    field.top = top;
    field.right = RIGHT;
    field.bottom = bottom;
    field.gravity = 0;
}

// The star the respawn draws next: x, then the brightness test and the brightness.
struct ExpectedStar {
    int x;
    int brightness;
    float speed;
};
ExpectedStar nextStar(const StarField& field, bool drawX) {
    ExpectedStar star{};
    star.x = drawX ? field.left + crtRand() % (field.right - field.left) : 0;
    star.brightness = crtRand() % 100 < 20 ? 128 + crtRand() % 127 : 50 + crtRand() % 78;
    star.speed = field.minSpeed +
                 static_cast<float>(star.brightness) * 0.005235602f * (field.maxSpeed - field.minSpeed);
    return star;
}

TEST(StarFieldRespawn, AStarComesBackAsFarBelowTheTopAsItFellOut) {
    struct Case {
        float y;
        float life;
        int expectedRow;
    };
    const Case cases[] = {
        {BOTTOM + 5, 100, TOP + 5},                                // left at the bottom
        {BOTTOM, 100, TOP},         {BOTTOM + 420, 100, TOP + 20}, // more than a whole field height below
        {100, 0.0001f, TOP},                                       // expired inside the field
        {TOP - 3, 100, TOP},                                       // left at the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        StarField field;
        bound(field);
        field.add(50, c.y, 0, 0, 0x404040, c.life, 0);
        crtSrand(3);
        field.update(0.001f, Vec2());
        crtSrand(3);
        const ExpectedStar expected = nextStar(field, true);
        ASSERT_EQ(field.particles.count, 1);
        const Particle& star = *field.particles.at(0);
        EXPECT_EQ(star.y.toInt(), c.expectedRow);
        EXPECT_EQ(star.x.toInt(), expected.x);
        EXPECT_EQ(star.vx.value, 0);
        EXPECT_EQ(star.vy.value, Fixed(expected.speed).value);
        EXPECT_EQ(star.colour, static_cast<uint32_t>(expected.brightness) * 0x010101u);
        EXPECT_EQ(star.life.value, Fixed(static_cast<float>(BOTTOM - TOP) / expected.speed).value);
        EXPECT_EQ(star.extra.value, 0);
        // The only star's replacement is the star at the end of the pass: it waits.
        EXPECT_EQ(star.age.value, 0);
    }
}

TEST(StarFieldRespawn, TheStarAtTheEndWaitsForTheNextPass) {
    StarField field;
    bound(field);
    field.add(50, BOTTOM + 5, 0, 0, 1, 100, 0);
    field.add(50, 100, 0, 0, 2, 100, 0);
    field.add(50, 100, 0, 0, 3, 100, 0);
    field.update(0.5f, Vec2());
    ASSERT_EQ(field.particles.count, 3);
    EXPECT_EQ(field.particles.at(0)->age.value, ONE / 2); // the replacement
    EXPECT_EQ(field.particles.at(1)->colour, 2u);
    EXPECT_EQ(field.particles.at(1)->age.value, ONE / 2);
    EXPECT_EQ(field.particles.at(2)->colour, 3u);
    EXPECT_EQ(field.particles.at(2)->age.value, 0);
    field.update(0.5f, Vec2());
    EXPECT_EQ(field.particles.at(2)->age.value, ONE / 2);
}

TEST(StarFieldRespawn, AFieldWithoutHeightOrStarsWithoutSpeedNeitherLoopNorDivide) {
    struct Case {
        int top, bottom;
        float minSpeed, maxSpeed;
        int expectedRow;
    };
    const Case cases[] = {
        {TOP, TOP, 2, 25, TOP},         // no height: every star is outside at once
        {100, 50, 2, 25, 100},          // bottom above top
        {TOP, BOTTOM, 0, 0, TOP + 5},   // speed 0
        {TOP, BOTTOM, -5, -5, TOP + 5}, // speed below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << ".." << c.bottom << " speed " << c.minSpeed);
        StarField field;
        bound(field, c.top, c.bottom);
        field.minSpeed = c.minSpeed;
        field.maxSpeed = c.maxSpeed;
        field.add(50, static_cast<float>(c.bottom + 5), 0, 0, 1, 100, 0);
        field.add(50, static_cast<float>(c.bottom + 5), 0, 0, 1, 100, 0);
        field.update(0.0f, Vec2());
        ASSERT_EQ(field.particles.count, 2);
        const Particle& star = *field.particles.at(0);
        EXPECT_EQ(star.y.toInt(), c.expectedRow);
        if (c.maxSpeed <= 0) {
            EXPECT_EQ(star.life.value, 0);
        }
    }
}

TEST(StarFieldRespawn, TheOldStarIsReadBeforeTheArrayGrows) {
    // A full array: the replacement's append moves the array under the star being removed.
    StarField field;
    bound(field);
    field.particles.growBy = 1;
    for (int i = 0; i < 4; ++i)
        field.add(50, 100, 0, 0, 1, 100, 0);
    field.particles.at(1)->y = Fixed::fromInt(BOTTOM + 7);
    ASSERT_EQ(field.particles.count, field.particles.capacity);
    field.update(0.001f, Vec2());
    ASSERT_EQ(field.particles.count, 4);
    EXPECT_EQ(field.particles.at(1)->y.toInt(), TOP + 7);
}

TEST(StarFieldAddStar, BrightnessSpeedAndLife) {
    StarField field;
    bound(field);
    crtSrand(11);
    for (int i = 0; i < 1000; ++i)
        field.addStar(30, 40);
    crtSrand(11);
    int bright = 0;
    for (int i = 0; i < field.particles.count; ++i) {
        const ExpectedStar expected = nextStar(field, false);
        const Particle& star = *field.particles.at(i);
        ASSERT_EQ(star.colour, static_cast<uint32_t>(expected.brightness) * 0x010101u) << i;
        ASSERT_GE(expected.brightness, 50);
        ASSERT_LE(expected.brightness, 254);
        bright += expected.brightness >= 128 ? 1 : 0;
        EXPECT_EQ(star.x.value, 30 * ONE);
        EXPECT_EQ(star.y.value, 40 * ONE);
        EXPECT_EQ(star.vy.value, Fixed(expected.speed).value);
        EXPECT_EQ(star.life.value, Fixed(200.0f / expected.speed).value);
        EXPECT_EQ(star.age.value, 0);
    }
    // One star in five is bright.
    EXPECT_NEAR(bright, 200, 40);
}

TEST(StarFieldLifetime, DestroyRespawnsButTheDestructorDrawsNothing) {
    crtSrand(9);
    {
        StarField field;
        bound(field);
        for (int i = 0; i < 3; ++i)
            field.addStar(50, 50);
    }
    const int afterDestructor = crtRand();
    crtSrand(9);
    for (int i = 0; i < 6; ++i)
        crtRand(); // two draws per added star
    EXPECT_EQ(afterDestructor, crtRand());

    StarField field;
    bound(field);
    for (int i = 0; i < 3; ++i)
        field.addStar(50, 50);
    field.destroy();
    EXPECT_EQ(field.particles.count, 0);
}

class StarFieldDraw : public ::testing::Test {
protected:
    static constexpr uint32_t BACKGROUND = 0x101010;
    StarFieldDraw() {
        EXPECT_TRUE(target.create(8, 8));
        target.fill(BACKGROUND);
        star(2, 3, 100);
        star(5, 5, 200); // bright: also lights (5, 4)
        star(4, 0, 200); // bright on the top row: nothing above
        star(1, 6, 130); // green 0x82 is not above 0x82
        // Outside the target: drawn nowhere.
        star(-1, 2, 200);
        star(8, 2, 200);
        star(3, 8, 200);
        star(3, -1, 200);
        star(100000, 100000, 200);
    }
    void star(int x, int y, uint32_t brightness) {
        field.add(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0, 0, brightness * 0x010101u, 1,
                  0);
    }
    uint32_t at(int x, int y) const { return target.pixels[y * 8 + x]; }
    int changedPixels() const {
        int n = 0;
        for (int i = 0; i < 64; ++i)
            n += target.pixels[i] != BACKGROUND ? 1 : 0;
        return n;
    }

    StarField field;
    Bitmap target;
};

TEST_F(StarFieldDraw, PlainSetsEachStarsPixel) {
    field.draw(target, true);
    EXPECT_EQ(at(2, 3), 0x646464u);
    EXPECT_EQ(at(5, 5), 0xC8C8C8u);
    EXPECT_EQ(at(4, 0), 0xC8C8C8u);
    EXPECT_EQ(at(1, 6), 0x828282u);
    EXPECT_EQ(changedPixels(), 4);
}

TEST_F(StarFieldDraw, AdditiveAddsAndLightsAboveBrightStars) {
    star(5, 5, 200); // a second star on the same pixel saturates it
    field.draw(target, false);
    EXPECT_EQ(at(2, 3), 0x747474u);
    EXPECT_EQ(at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(at(5, 4), 0xFFFFFFu);
    EXPECT_EQ(at(4, 0), 0xD8D8D8u);
    EXPECT_EQ(at(1, 6), 0x929292u);
    EXPECT_EQ(at(1, 5), BACKGROUND);
    EXPECT_EQ(changedPixels(), 5);
}

} // namespace
