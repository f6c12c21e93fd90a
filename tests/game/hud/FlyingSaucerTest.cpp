// The flying saucer's flight: it moves by its speed, trails about 250 sparks a second carrying
// the fraction to the next frame, stops with its sound once its left half reaches the field's
// left edge, and draws its animation at its place only while it flies.
#include "AudibleFrontEnd.h"
#include "PlayTestWorld.h"

#include "game/world/Playfield.h"
#include "graphics/ScreenBitmaps.h"
#include "sound/GameSound.h"

#include <vector>

namespace {

constexpr uint32_t SAUCER_COLOUR = 0x0000FFFF;

class FlyingSaucerTest : public PlayTestWorld {
protected:
    FlyingSaucerTest() {
        gameSession.sparkEffects = 1;
        world.writeImage("saucertest\\saucer00.bmp", 40, 16, SAUCER_COLOUR);
        saucer = addFlyingSaucer(400, 380);
        saucer->animation.loadFrames("saucertest\\saucer00.bmp", 1, 30, 0, 0, false);
        saucer->vx = -100;
    }
    ~FlyingSaucerTest() override { effectParticles.particles.clear(); }

    static int sparks() { return effectParticles.particles.count; }
    static int saucerPixels() {
        int n = 0;
        for (int i = 0; i < screenBitmap.width * screenBitmap.height; ++i)
            n += screenBitmap.pixels[i] == SAUCER_COLOUR ? 1 : 0;
        return n;
    }

    FlyingSaucer* saucer = nullptr;
};

TEST_F(FlyingSaucerTest, FramesOfAHundredthAlternateTwoAndThreeSparks) {
    std::vector<int> added;
    for (int i = 0; i < 6; ++i) {
        const int before = sparks();
        saucer->update(0.01f);
        added.push_back(sparks() - before);
    }
    EXPECT_EQ(added, (std::vector<int>{2, 3, 2, 3, 2, 3}));
    EXPECT_NEAR(saucer->x, 400 - 6 * 0.01f * 100, 1e-3f);
    EXPECT_FLOAT_EQ(saucer->y, 380);

    // Behind the saucer (a quarter width, 10, to the right of its centre at 394..399, spread
    // by up to 10), drifting backwards at half its speed.
    for (int i = 0; i < sparks(); ++i) {
        const Particle& p = *effectParticles.particles.at(i);
        EXPECT_GE(p.x.value >> 24, 393);
        EXPECT_LE(p.x.value >> 24, 420);
        EXPECT_GT(p.vx.value, 0);
    }
}

TEST_F(FlyingSaucerTest, ItStopsWhenItsLeftHalfReachesTheFieldsEdge) {
    AudibleFrontEnd sounds({"FlyingSaucerSample.wav"});
    playSoundAt("FlyingSaucerSample.wav", -1.0f, true);
    ASSERT_TRUE(AudibleFrontEnd::sounding("FlyingSaucerSample.wav"));
    // The left half reaches x 63 when the centre is at 63 + 20.
    const float edge = static_cast<float>(playfield::LEFT) + saucer->width / 2;
    saucer->x = saucer->prevX = edge + 1.5f;
    saucer->update(0.01f);
    EXPECT_EQ(saucer->flying, 1) << "one unit short of the edge";
    EXPECT_TRUE(AudibleFrontEnd::sounding("FlyingSaucerSample.wav"));
    const int before = sparks();
    saucer->update(0.01f);
    EXPECT_EQ(saucer->flying, 0);
    EXPECT_LT(saucer->x, edge);
    EXPECT_GT(saucer->x, static_cast<float>(playfield::LEFT)) << "still on the screen, well inside";
    EXPECT_FALSE(AudibleFrontEnd::sounding("FlyingSaucerSample.wav"));
    EXPECT_EQ(sparks() - before, 3) << "the stopping frame trails too";

    // Stopped, it neither moves nor trails nor draws.
    const float x = saucer->x;
    saucer->update(0.1f);
    EXPECT_EQ(saucer->x, x);
    EXPECT_EQ(sparks() - before, 3);
    screenBitmap.clear();
    saucer->draw(255);
    EXPECT_EQ(saucerPixels(), 0);
}

TEST_F(FlyingSaucerTest, ItDrawsItsAnimationWhereItFlies) {
    saucer->update(0.1f);
    screenBitmap.clear();
    saucer->draw(255);
    EXPECT_EQ(saucerPixels(), 40 * 16);
    // Centred on (390, 380), y up: columns 370..409, rows 92..107.
    EXPECT_EQ(screenBitmap.getPixel(370, 92), SAUCER_COLOUR);
    EXPECT_EQ(screenBitmap.getPixel(409, 107), SAUCER_COLOUR);
    EXPECT_EQ(screenBitmap.getPixel(369, 92), 0u);
    EXPECT_EQ(saucer->layer, 100);
}

} // namespace
