// The float particle container: adding, the trim of the oldest, the owners' movement rule, and
// drawing each particle's colour by the share of its life spent, inside the target's border.
#include "graphics/FloatParticleSystem.h"

#include "graphics/Bitmap.h"
#include "graphics/BitmapKernels.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <vector>

namespace {

class RecordingFloatSystem : public FloatParticleSystem {
public:
    void onRemove(FloatParticle& particle) override { removed.push_back(particle.startColour); }
    std::vector<uint32_t> removed;
};

TEST(FloatParticleSystem, AddAndTrim) {
    RecordingFloatSystem system;
    EXPECT_EQ(system.particles.growBy, 128);
    system.add(1.5f, 2.5f, -3, 4, 0x123456, 2, 16711680.0f);
    ASSERT_EQ(system.particles.count, 1);
    const FloatParticle& p = *system.particles.at(0);
    EXPECT_EQ(p.x, 1.5f);
    EXPECT_EQ(p.vy, 4.0f);
    EXPECT_EQ(p.startColour, 0x123456u);
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_EQ(p.life, 2.0f);
    EXPECT_EQ(p.endColour, 16711680.0f);
    EXPECT_EQ(p.userWord, 0u);

    system.particles.clear();
    for (uint32_t i = 0; i < 15; ++i) {
        system.add(0, 0, 0, 0, i, 1, 0);
        system.particles.at(static_cast<int>(i))->age = static_cast<float>((i * 4) % 15) * 0.25f;
    }
    system.trim(0); // no limit
    EXPECT_EQ(system.particles.count, 15);
    system.trim(10);
    ASSERT_EQ(system.particles.count, 10);
    ASSERT_EQ(system.removed.size(), 5u);
    for (int i = 0; i < system.particles.count; ++i)
        EXPECT_LT(system.particles.at(i)->age, 10 * 0.25f);
    for (uint32_t colour : system.removed)
        EXPECT_GE((colour * 4) % 15, 10u);
}

TEST(FloatParticleSystem, MoveAdvancesThenRemovesWhatLeftTheBoundsOrItsLife) {
    RecordingFloatSystem system;
    system.left = 10;
    system.top = 20;
    system.right = 30;
    system.bottom = 40;
    system.gravity = 2.0f;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y, vx, vy, life;
        bool kept;
    };
    // One step of 0.5 s: vy gains 1, then x += vx / 2 and y += vy / 2; left and top
    // inclusive, right and bottom exclusive, by the truncated position.
    const Case cases[] = {
        {10.0f, 20.0f, 0, -1, 10, true},    // on the top-left corner
        {9.5f, 30.0f, 1.0f, 0, 10, true},   // moved onto the left edge
        {29.9f, 30.0f, 0, 0, 10, true},     // just inside the right edge
        {29.9f, 30.0f, 0.4f, 0, 10, false}, // moved onto the right edge
        {20.0f, 39.0f, 0, 1, 10, false},    // falls onto the bottom edge
        {20.0f, 30.0f, 0, 0, 0.4f, false},  // outlived
        {20.0f, 30.0f, inf, 0, 10, false},  // no pixel holds it
        {20.0f, 30.0f, 0, 0, 0.5f, true},   // an age equal to the life is still alive
        {9.0f, 30.0f, 0, 0, 10, false},     // outside from the start
    };
    for (const Case& c : cases)
        system.add(c.x, c.y, c.vx, c.vy, static_cast<uint32_t>(&c - cases), c.life, 0);
    moveFloatParticles(system, 0.5f);

    // Each removal moves the last particle into the slot, which is then moved in turn; every
    // particle moves exactly once.
    std::vector<bool> kept(std::size(cases), false);
    for (int i = 0; i < system.particles.count; ++i) {
        const FloatParticle& p = *system.particles.at(i);
        kept[p.startColour] = true;
        EXPECT_EQ(p.age, 0.5f);
        const Case& c = cases[p.startColour];
        EXPECT_EQ(p.vy, c.vy + 1.0f);
        EXPECT_EQ(p.y, c.y + (c.vy + 1.0f) * 0.5f);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(kept[i], cases[i].kept) << i;
    EXPECT_EQ(system.removed.size() + static_cast<std::size_t>(system.particles.count), std::size(cases));
    EXPECT_EQ(system.gravity, 2.0f);
}

TEST(FloatParticleSystem, QuickSortKeepsIndicesWithTheirKeys) {
    std::vector<float> keys = {0.5f, -1, 3, 3, 0, 2.25f, -8};
    const std::vector<float> original = keys;
    std::vector<int> indices = {0, 1, 2, 3, 4, 5, 6};
    quickSortFloat(keys.data(), indices.data(), 0, 6);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(keys[i - 1], keys[i]);
        }
        EXPECT_EQ(original[static_cast<size_t>(indices[i])], keys[i]);
    }
}

TEST(FloatParticleSystem, DrawBlendsTowardTheEndColourOverTheLife) {
    constexpr uint32_t START = 0x204060;
    constexpr uint32_t END = 0xFF8000;
    struct Case {
        float age, life;
        uint32_t alpha;
    };
    const Case cases[] = {
        {0, 1, 0},   {0.5f, 1, 127},       {1, 1, 255}, {1.5f, 1, (382 & 0xFF)},
        {0, 0, 255}, // no life: the end colour rather than an infinity converted
        {1, 0, 255}, {1e30f, 1e-30f, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.age << " / " << c.life);
        Bitmap target;
        ASSERT_TRUE(target.create(16, 16));
        target.fill(0);
        FloatParticleSystem system;
        system.add(5.7f, 6.2f, 0, 0, START, c.life, static_cast<float>(END));
        system.particles.at(0)->age = c.age;
        system.draw(target, 0, 0);
        EXPECT_EQ(target.pixels[6 * 16 + 5], bitmapkernels::blend(START, END, c.alpha));
    }
}

TEST(FloatParticleSystem, DrawLeavesTheBorderOfTheTarget) {
    struct Case {
        float x, y;
        int ox, oy;
        bool drawn;
    };
    const Case cases[] = {
        {0.5f, 5, 0, 0, false},
        {1, 5, 0, 0, true},
        {14.9f, 5, 0, 0, true},
        {15, 5, 0, 0, false},
        {5, 0, 0, 0, false},
        {5, 14, 0, 0, true},
        {5, 15, 0, 0, false},
        {105, 5, 100, 0, true},
        {104, 5, 104, 0, false},
        {5, 20, 0, 6, true},
        {-0.5f, 5, -1, 0, true}, // (int)-0.5 is 0
        {std::numeric_limits<float>::infinity(), 5, 0, 0, false},
        {1e20f, 5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " offset " << c.ox << ", " << c.oy);
        Bitmap target;
        ASSERT_TRUE(target.create(16, 16));
        target.fill(0);
        FloatParticleSystem system;
        system.add(c.x, c.y, 0, 0, 0xFFFFFF, 1, 16777215.0f);
        system.draw(target, c.ox, c.oy);
        int lit = 0;
        for (int i = 0; i < 16 * 16; ++i)
            lit += target.pixels[i] != 0 ? 1 : 0;
        EXPECT_EQ(lit, c.drawn ? 1 : 0);
    }
}

} // namespace
