// Power items: the prototype animations, spawning a falling item with and without the pixel
// morph, the morph's pairing, and how long an uncaught item lives.
#include "GameTestWorld.h"
#include "LevelTestImages.h"

#include "framework/CrtRandom.h"
#include "frontend/state/GameSession.h"
#include "game/items/ItemMorph.h"
#include "game/items/PowerItem.h"
#include "game/items/PowerItemType.h"
#include "game/world/AnimatedSprite.h"
#include "game/world/ImageSprite.h"
#include "game/world/Prototypes.h"
#include "game/world/WorldList.h"
#include "graphics/Bitmap.h"
#include "graphics/FloatParticleSystem.h"
#include "graphics/ImageLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

using namespace leveltest;

namespace {
class PowerItemTest : public testing::Test {
protected:
    PowerItemTest() {
        cacheLevelImages(world);
        crtSrand(1);
        for (int t = 0; t < POWER_ITEM_TYPE_COUNT; ++t) {
            itemPrototypes[t].resetAnimation();
            loadItemAnimation(itemPrototypes[t], t, 4);
        }
        morphParticles.particles.clear();
        gameSession.sparkEffects = 0;
        gameSession.itemMorph = 1;
        gameSession.itemFallSpeed = -110;
        brickSprite.loadImage("bricks\\b_red.bmp", true);
        brickSprite.setPosition(200, 300);
    }
    ~PowerItemTest() override {
        morphParticles.particles.clear();
        gameSession.sparkEffects = 1;
    }

    static int countObjects(int kind) {
        int n = 0;
        for (const GameObject* o = worldHead; o != nullptr; o = o->next)
            n += o->kind == kind ? 1 : 0;
        return n;
    }

    GameTestWorld world;
    ImageSprite brickSprite;
};

// A bitmap from rows of pixel values.
void fill(Bitmap& image, int w, int h, const std::vector<uint32_t>& pixels) {
    ASSERT_TRUE(image.create(w, h));
    for (int i = 0; i < w * h; ++i)
        image.pixels[i] = pixels[static_cast<size_t>(i)];
}

// Where a particle is when its life ends (screen pixels).
std::pair<int, int> arrival(const FloatParticle& p) {
    return {static_cast<int>(std::lround(p.x + p.vx * p.life)),
            static_cast<int>(std::lround(p.y + p.vy * p.life))};
}
} // namespace

TEST_F(PowerItemTest, PrototypeAnimationsByType) {
    struct Case {
        int type;
        int lookOf; // whose frames are loaded
        int frames;
        float fps;
        int loopLimit;
    };
    const Case cases[] = {
        {ITEM_BAT_FASTER, 0, 30, 30, 4},
        {ITEM_TRACTOR, 25, 30, 30, 4},
        {ITEM_ZAPPER_GEM, 18, 9, 15, 10},
        {ITEM_LASER_GEM, 20, 9, 15, 10},
        {-1, 0, 30, 30, 4},
        {26, 0, 30, 30, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AnimatedSprite sprite;
        loadItemAnimation(sprite, c.type, 4);
        EXPECT_FLOAT_EQ(sprite.frameCount, static_cast<float>(c.frames));
        EXPECT_FLOAT_EQ(sprite.secondsPerFrame, 1.0f / c.fps);
        EXPECT_EQ(sprite.loopLimit, c.loopLimit);
        EXPECT_FLOAT_EQ(sprite.startPause, 0);
        Bitmap* last = nullptr;
        getImage(frameName(powerItemLook(c.lookOf).image, c.frames - 1).c_str(), &last);
        EXPECT_EQ(sprite.frames[c.frames - 1].bitmap, last);
        EXPECT_EQ(sprite.frames[0].masked, 1);
    }
    EXPECT_FALSE(isGoodItem(ITEM_MAD_BALL));
    EXPECT_TRUE(isGoodItem(ITEM_LASER));
}

TEST_F(PowerItemTest, ItemWithoutMorphShowsAtOnceAndFalls) {
    gameSession.sparkEffects = 1;
    AnimatedSprite* item = spawnItem(ITEM_MULTIBALL, 150, 250, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(isObjectAlive(item));
    EXPECT_EQ(item->kind, OBJ_ITEM);
    EXPECT_EQ(item->subtype, ITEM_MULTIBALL);
    EXPECT_EQ(item->layer, 190);
    EXPECT_FLOAT_EQ(item->x, 150);
    EXPECT_FLOAT_EQ(item->y, 250);
    EXPECT_FLOAT_EQ(item->prevX, 0);
    EXPECT_FLOAT_EQ(item->vy, -110);
    EXPECT_FLOAT_EQ(item->startDelay, 0);
    EXPECT_EQ(item->frames[29].bitmap, itemPrototypes[ITEM_MULTIBALL].frames[29].bitmap);
    EXPECT_FLOAT_EQ(item->width, ITEM_IMAGE_SIZE);
    EXPECT_EQ(item->loopLimit, 4);
    EXPECT_EQ(morphParticles.particles.count, 0);
    // The burst: 15 spark effects.
    EXPECT_EQ(countObjects(OBJ_EFFECT), 15);
    item->update(0.5f);
    EXPECT_FLOAT_EQ(item->y, 250 - 55);
}

TEST_F(PowerItemTest, MorphDelaysTheItemUnlessSwitchedOffOrFull) {
    AnimatedSprite* morphing = spawnItem(ITEM_LASER, 200, 300, &brickSprite);
    ASSERT_NE(morphing, nullptr);
    EXPECT_FLOAT_EQ(morphing->startDelay, 1);
    EXPECT_GT(morphParticles.particles.count, 0);

    gameSession.itemMorph = 0;
    morphParticles.particles.clear();
    EXPECT_FLOAT_EQ(spawnItem(ITEM_LASER, 200, 300, &brickSprite)->startDelay, 0);
    EXPECT_EQ(morphParticles.particles.count, 0);

    gameSession.itemMorph = 1;
    for (int i = 0; i < 2000; ++i)
        morphParticles.add(1, 1, 0, 0, 1, 1, 1);
    EXPECT_FLOAT_EQ(spawnItem(ITEM_LASER, 200, 300, &brickSprite)->startDelay, 0);
    EXPECT_EQ(morphParticles.particles.count, 2000);
}

// Prototypes exist for 0..25 only; an item of another type is released as type 0.
TEST_F(PowerItemTest, TypeOutsideTheRangeSpawnsTypeZero) {
    for (int type : {-1, 26, 1000}) {
        AnimatedSprite* item = spawnItem(type, 100, 100, nullptr);
        ASSERT_NE(item, nullptr) << type;
        EXPECT_EQ(item->subtype, ITEM_BAT_FASTER) << type;
        EXPECT_EQ(item->frames[0].bitmap, itemPrototypes[ITEM_BAT_FASTER].frames[0].bitmap) << type;
    }
}

TEST_F(PowerItemTest, UncaughtItemsExpireAfterTheirCycles) {
    for (auto [type, lifetime] : {std::pair{ITEM_GLUON_GEM, 6.0f}, std::pair{ITEM_TNT, 4.0f}}) {
        AnimatedSprite* item = spawnItem(type, 300, 400, nullptr);
        float t = 0;
        while (t < lifetime - 0.15f) {
            item->update(0.1f);
            t += 0.1f;
        }
        EXPECT_EQ(item->dead, 0) << type;
        item->update(0.2f);
        EXPECT_EQ(item->dead, 1) << type;
    }
}

// Empty source pixels borrow the nearest opaque one toward the centre (or a random one), so
// every opaque target pixel still receives a particle.
TEST_F(PowerItemTest, MorphReachesEveryOpaqueTargetPixel) {
    // A 6 x 4 source (wider than the target, as bricks are) with transparent outer columns,
    // and a 4 x 3 target opaque but for one corner.
    Bitmap source, target;
    std::vector<uint32_t> s(24);
    for (int i = 0; i < 24; ++i)
        s[static_cast<size_t>(i)] =
            (i % 6 == 0 || i % 6 == 5) ? 0 : 0x110000u * static_cast<uint32_t>(1 + i % 6);
    fill(source, 6, 4, s);
    std::vector<uint32_t> t(12, 0x00AA00);
    t[0] = 0;
    fill(target, 4, 3, t);
    FloatParticleSystem system;
    morphBrickIntoItem(system, 100, 50, -2, -1, -3, -1, &source, &target, 1.0f);
    std::set<std::pair<int, int>> reached;
    for (int i = 0; i < system.particles.count; ++i) {
        const FloatParticle& p = *system.particles.at(i);
        EXPECT_FLOAT_EQ(p.life, 1.0f);
        EXPECT_NE(p.startColour, 0u);
        EXPECT_EQ(static_cast<uint32_t>(p.endColour), 0x00AA00u);
        // Every start lies on an opaque source pixel.
        const int sx = static_cast<int>(p.x) - (100 - 2);
        const int sy = static_cast<int>(p.y) - (50 - 1);
        ASSERT_GE(sx, 0);
        ASSERT_LT(sx, 6);
        EXPECT_NE(source.getPixel(sx, sy), 0u);
        reached.insert(arrival(p));
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (target.getPixel(col, row) != 0) {
                EXPECT_EQ(reached.count({100 - 3 + col, 50 - 1 + row}), 1u) << col << "," << row;
            }
        }
    }
}

// The random fallback of an empty target would divide by its size: an empty target morphs
// nothing, as does an empty source.
TEST_F(PowerItemTest, MorphWithAnEmptyImageIsSkipped) {
    Bitmap source, empty;
    fill(source, 2, 2, {1, 2, 3, 4});
    FloatParticleSystem system;
    morphBrickIntoItem(system, 10, 10, 0, 0, 0, 0, &source, &empty, 1.0f);
    morphBrickIntoItem(system, 10, 10, 0, 0, 0, 0, &source, nullptr, 1.0f);
    morphBrickIntoItem(system, 10, 10, 0, 0, 0, 0, &empty, &source, 1.0f);
    EXPECT_EQ(system.particles.count, 0);

    // A brick sprite without an image still releases its item, without particles.
    ImageSprite bare;
    bare.setPosition(100, 100);
    AnimatedSprite* item = spawnItem(ITEM_GLUON, 100, 100, &bare);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(morphParticles.particles.count, 0);
}

TEST_F(PowerItemTest, MorphCentresBothImagesOnTheBrick) {
    AnimatedSprite* item = spawnItem(ITEM_POINTS_100, 200, 300, &brickSprite);
    ASSERT_NE(item, nullptr);
    ASSERT_GT(morphParticles.particles.count, 0);
    // Brick 32 x 16 centred at screen (200, 180): starts within x 184..215, y 172..187; the
    // item's 12 x 12 frame ends within x 194..205, y 174..185.
    for (int i = 0; i < morphParticles.particles.count; ++i) {
        const FloatParticle& p = *morphParticles.particles.at(i);
        EXPECT_GE(p.x, 184);
        EXPECT_LE(p.x, 215);
        EXPECT_GE(p.y, 172);
        EXPECT_LE(p.y, 187);
        const auto [ex, ey] = arrival(p);
        EXPECT_GE(ex, 194);
        EXPECT_LE(ex, 205);
        EXPECT_GE(ey, 174);
        EXPECT_LE(ey, 185);
    }
}
