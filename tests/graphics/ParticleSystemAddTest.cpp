// Adding particles: values are held in 24-bit fixed point, the age and flag start at 0.
#include "graphics/ParticleSystem.h"

#include <gtest/gtest.h>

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
