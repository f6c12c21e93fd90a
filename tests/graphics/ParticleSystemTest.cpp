// The fixed-point particle container: adding, the update's motion and its culling order and
// pass length, removal by index, and the trim of the oldest particles.
#include "graphics/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t ONE = 1 << 24;

// Records the hooks it sees; expires the particles whose flag is set.
class RecordingSystem : public ParticleSystem {
public:
    void onRemove(Particle& particle) override { removedColours.push_back(particle.colour); }
    bool isExpired(Particle& particle, float) override {
        ++expiryTests;
        return particle.flag != 0;
    }
    std::vector<uint32_t> removedColours;
    int expiryTests = 0;
};

// A system with the bounds (0, 0) to (100, 100) and no gravity.
template <typename System = ParticleSystem> void openField(System& system) {
    system.left = 0;
    system.top = 0;
    system.right = 100;
    system.bottom = 100;
    system.gravity = 0;
}

TEST(ParticleSystemAdd, AppendsFixedPointParticles) {
    ParticleSystem system;
    EXPECT_EQ(system.particles.growBy, 128);
    EXPECT_FLOAT_EQ(system.gravity, 0.2f);
    system.add(1.5f, -0.5f, 100, -20.25f, 0xABCDEF, 0.2f, 7);
    ASSERT_EQ(system.particles.count, 1);
    const Particle& p = *system.particles.at(0);
    EXPECT_EQ(p.x.value, 0x01800000);
    EXPECT_EQ(p.y.value, -0x00800000);
    EXPECT_EQ(p.x.toInt(), 1);
    EXPECT_EQ(p.y.toInt(), -1); // whole pixels round toward minus infinity
    EXPECT_FLOAT_EQ(p.vx.toFloat(), 100);
    EXPECT_FLOAT_EQ(p.vy.toFloat(), -20.25f);
    EXPECT_EQ(p.colour, 0xABCDEFu);
    EXPECT_EQ(p.life.value, static_cast<int64_t>(0.2f * 16777216.0));
    EXPECT_FLOAT_EQ(p.extra.toFloat(), 7);
    EXPECT_EQ(p.age.value, 0);
    EXPECT_EQ(p.flag, 0u);

    for (int i = 0; i < 300; ++i)
        system.add(0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(system.particles.count, 301);
    system.destroy();
    EXPECT_EQ(system.particles.count, 0);
}

TEST(ParticleSystemUpdate, BoundsAreCulledWithRightAndBottomExclusive) {
    struct Case {
        float x, y, vx, vy;
        bool stays;
    };
    const Case cases[] = {
        {99.99f, 50, 0, 0, true},  // right - 1 + 0.99
        {99.5f, 50, 1, 0, false},  // reaches x = right in this pass
        {50, 99.99f, 0, 0, true},  // bottom - 1 + 0.99
        {50, 99.5f, 0, 1, false},  // reaches y = bottom
        {0, 50, 0, 0, true},       // x = left
        {0.25f, 50, -1, 0, false}, // x = -0.25: pixel -1
        {50, 0.25f, 0, -1, false}, // y = -0.25: pixel -1
        {50, 0, 0, 0, true},       // y = top
    };
    for (const Case& c : cases) {
        ParticleSystem system;
        openField(system);
        system.add(c.x, c.y, c.vx, c.vy, 1, 100, 0);
        system.update(0.5f, Vec2());
        EXPECT_EQ(system.particles.count, c.stays ? 1 : 0) << c.x << ", " << c.y;
    }
    // A position so far out that its pixel does not fit an int is still outside.
    ParticleSystem far;
    openField(far);
    far.add(0, 0, 0, 0, 1, 100, 0);
    far.particles.at(0)->x = Fixed::fromRaw((INT64_C(1) << 56) + 5 * ONE);
    far.update(0.001f, Vec2());
    EXPECT_EQ(far.particles.count, 0);
}

TEST(ParticleSystemUpdate, GravityAndAccelerationAddTheSameStepEveryUpdate) {
    ParticleSystem system;
    openField(system);
    system.right = system.bottom = 1 << 20;
    system.gravity = 0.2f;
    system.add(10, 10, 0, 0, 1, 1e6f, 0);
    const int64_t step = Fixed(0.2f * 0.5f).value; // 0.1 px/s per update
    int64_t before = 0;
    for (int update = 1; update <= 100; ++update) {
        system.update(0.5f, Vec2());
        const Particle& p = *system.particles.at(0);
        if (update == 1 || update == 100) {
            EXPECT_EQ(p.vy.value - before, step) << "update " << update;
        }
        EXPECT_EQ(p.vx.value, 0);
        before = p.vy.value;
    }
    EXPECT_FLOAT_EQ(system.gravity, 0.2f);

    // The acceleration joins the velocity before it moves the particle; the caller's vector
    // keeps its value.
    ParticleSystem accelerated;
    openField(accelerated);
    accelerated.add(10, 10, 2, 0, 1, 100, 0);
    const Vec2 acceleration(4, -2);
    accelerated.update(0.5f, acceleration);
    const Particle& p = *accelerated.particles.at(0);
    EXPECT_EQ(p.vx.value, 4 * ONE);
    EXPECT_EQ(p.vy.value, -ONE);
    EXPECT_EQ(p.x.value, 12 * ONE);
    EXPECT_EQ(p.y.value, 10 * ONE - ONE / 2);
    EXPECT_EQ(p.age.value, ONE / 2);
    EXPECT_FLOAT_EQ(acceleration.x, 4);
    EXPECT_FLOAT_EQ(acceleration.y, -2);
}

TEST(ParticleSystemUpdate, RemovalTestsRunInOrder) {
    RecordingSystem system;
    openField(system);
    system.add(50, 50, 0, 0, 1, 1.0f, 0);    // lives exactly to age 1
    system.add(500, 50, 0, 0, 2, 100.0f, 0); // outside: the expiry hook is not asked
    system.add(50, 50, 0, 0, 3, 0.75f, 0);   // too old after the second pass
    system.add(50, 50, 0, 0, 4, 100.0f, 0);
    system.particles.at(3)->flag = 1; // expired by the hook
    system.update(0.5f, Vec2());
    EXPECT_EQ(system.removedColours, (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(system.expiryTests, 3);
    system.update(0.5f, Vec2());
    // Age 1 is not above a life of 1; age 1 is above 0.75.
    EXPECT_EQ(system.removedColours, (std::vector<uint32_t>{2, 4, 3}));
    ASSERT_EQ(system.particles.count, 1);
    EXPECT_EQ(system.particles.at(0)->colour, 1u);
    system.update(0.5f, Vec2());
    EXPECT_EQ(system.particles.count, 0);
}

TEST(ParticleSystemUpdate, ARemovedSlotIsRunAgainWithTheLastParticle) {
    ParticleSystem system;
    openField(system);
    system.add(50, 50, 0, 0, 1, 0.1f, 0); // ends in the first pass
    system.add(50, 50, 0, 0, 2, 100, 0);
    system.add(50, 50, 0, 0, 3, 100, 0);
    system.update(0.5f, Vec2());
    ASSERT_EQ(system.particles.count, 2);
    EXPECT_EQ(system.particles.at(0)->colour, 3u);
    EXPECT_EQ(system.particles.at(1)->colour, 2u);
    // Both survivors moved on once.
    EXPECT_EQ(system.particles.at(0)->age.value, ONE / 2);
    EXPECT_EQ(system.particles.at(1)->age.value, ONE / 2);
}

TEST(ParticleSystemRemoveAt, CallsTheHookMovesTheLastAndStepsBack) {
    RecordingSystem system;
    for (uint32_t c = 1; c <= 4; ++c)
        system.add(0, 0, 0, 0, c, 1, 0);
    int index = 1;
    EXPECT_EQ(system.removeAt(index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(system.removedColours, (std::vector<uint32_t>{2}));
    ASSERT_EQ(system.particles.count, 3);
    EXPECT_EQ(system.particles.at(1)->colour, 4u);
    index = 2;
    system.removeAt(index); // the last one: nothing moves
    EXPECT_EQ(index, 1);
    EXPECT_EQ(system.particles.count, 2);
}

TEST(ParticleSystemTrim, RemovesTheOldest) {
    struct Case {
        int maxCount, n, removed;
    };
    const Case cases[] = {
        {0, 0, 0},   // as in the game: no limit
        {0, 10, 5},  // trim(10) on 15
        {12, 0, 3},  // the limit
        {12, 10, 5}, // n takes precedence
        {0, 15, 0},  // not below the count
        {0, 20, 0},  {0, 1, 14},
    };
    for (const Case& c : cases) {
        RecordingSystem system;
        // Ages 7, 14, 6, 13, ... so that the oldest are spread over the array.
        for (int i = 0; i < 15; ++i) {
            system.add(0, 0, 0, 0, static_cast<uint32_t>(i), 100, 0);
            system.particles.at(i)->age = Fixed::fromInt((i * 7) % 15);
        }
        system.maxCount = c.maxCount;
        system.trim(c.n);
        SCOPED_TRACE(testing::Message() << "maxCount " << c.maxCount << " n " << c.n);
        ASSERT_EQ(system.particles.count, 15 - c.removed);
        ASSERT_EQ(static_cast<int>(system.removedColours.size()), c.removed);
        // Every survivor is younger than every removed particle.
        for (int i = 0; i < system.particles.count; ++i)
            EXPECT_LT(system.particles.at(i)->age.toInt(), 15 - c.removed);
        for (uint32_t colour : system.removedColours)
            EXPECT_GE(static_cast<int>((colour * 7) % 15), 15 - c.removed);
    }
}

TEST(ParticleSystemTrim, AddingPastTheLimitDropsTheOldest) {
    ParticleSystem system;
    system.maxCount = 3;
    for (int i = 0; i < 5; ++i) {
        // Older particles first: each add trims back to three.
        for (int j = 0; j < system.particles.count; ++j)
            system.particles.at(j)->age.add(Fixed(1.0f));
        system.add(0, 0, 0, 0, static_cast<uint32_t>(i), 100, 0);
    }
    ASSERT_EQ(system.particles.count, 3);
    std::vector<uint32_t> colours;
    for (int i = 0; i < 3; ++i)
        colours.push_back(system.particles.at(i)->colour);
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<uint32_t>{2, 3, 4}));
}

TEST(ParticleSystemTrim, QuickSortKeepsIndicesWithTheirKeys) {
    std::vector<int64_t> values = {5, -3, 9, 0, 9, -7, 2, 2, 100, -100, 1};
    std::vector<Fixed> keys;
    std::vector<int> indices;
    for (size_t i = 0; i < values.size(); ++i) {
        keys.push_back(Fixed::fromRaw(values[i]));
        indices.push_back(static_cast<int>(i));
    }
    quickSortFixed(keys.data(), indices.data(), 0, static_cast<int>(keys.size()) - 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(keys[i - 1].value, keys[i].value);
        }
        EXPECT_EQ(values[static_cast<size_t>(indices[i])], keys[i].value);
    }
}

TEST(ParticleSystemLifetime, DestroyCallsTheHookOnEveryParticle) {
    RecordingSystem system;
    for (uint32_t c = 0; c < 3; ++c)
        system.add(0, 0, 0, 0, c, 1, 0);
    system.destroy();
    EXPECT_EQ(system.removedColours, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(system.particles.count, 0);
    EXPECT_EQ(system.particles.items, nullptr);
}

} // namespace
