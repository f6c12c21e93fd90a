// The ending screen: its pages by time and the way back to the title screen, a second ending
// in the same run, the fireworks on a seeded generator with their thunder and falling pixels,
// the pictures, and the whole way from the package's last level through the ending.
#include "LevelFlowTestWorld.h"

#include "frontend/state/PlayerList.h"
#include "game/bricks/BrickHit.h"
#include "game/hud/EndingScreen.h"
#include "graphics/JpegCodec.h"
#include "graphics/ParticleEffects.h"
#include "graphics/ScreenBitmaps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using flowtest::LevelFlowTest;

constexpr uint32_t BURST_COLOURS[8] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00,
                                       0x00FF00FF, 0x0000FFFF, 0x00FF8000, 0x008000FF};
const char* const BURST_NAMES[8] = {"bursts\\circle.bmp",  "bursts\\delta.bmp",   "bursts\\pentagon.bmp",
                                    "bursts\\hexagon.bmp", "bursts\\octagon.bmp", "bursts\\star1.bmp",
                                    "bursts\\star2.bmp",   "bursts\\ring.bmp"};

class EndingScreenTest : public LevelFlowTest {
protected:
    EndingScreenTest() {
        debrisParticles.particles.clear();
        debrisParticles.left = 0;
        debrisParticles.top = 0;
        debrisParticles.right = 640;
        debrisParticles.bottom = 480;
        debrisParticles.gravity = 0;
    }
    ~EndingScreenTest() override { debrisParticles.particles.clear(); }

    // The lines of a frame of no time as (text, bottom edge measured up from the bottom).
    std::vector<std::pair<std::string, int>> frameLines() {
        frontEnd.texts.clear();
        updateEndingScreen(0);
        std::vector<std::pair<std::string, int>> lines;
        for (const auto& t : frontEnd.texts)
            lines.emplace_back(t.text, t.bottom);
        return lines;
    }
    // Frames of dt until the ending has run for the given seconds in all.
    void runUntil(double& clock, double seconds, float dt = 0.125f) {
        while (clock + dt <= seconds + 1e-6) {
            updateEndingScreen(dt);
            clock += dt;
        }
    }
};

using Lines = std::vector<std::pair<std::string, int>>;

TEST_F(EndingScreenTest, PagesByTimeThenTheTitleScreen) {
    gameMode = MODE_ENDING;
    const Lines page0 = {{"text 467", 300}, {"text 468", 280}};
    EXPECT_EQ(frameLines(), page0);
    double clock = 0;
    runUntil(clock, 7.9);
    EXPECT_EQ(frameLines(), page0);
    runUntil(clock, 8.1);
    EXPECT_EQ(endingPage, 1);
    EXPECT_EQ(
        frameLines(),
        (Lines{
            {"text 469", 300}, {"text 250", 260}, {"text 470", 240}, {"text 471", 220}, {"text 472", 200}}));
    const std::vector<std::pair<int, Lines>> pages = {
        {2, {{"text 473", 300}, {"text 474", 280}, {"text 475", 260}, {"text 476", 240}}},
        {3, {{"text 477", 300}, {"text 478", 280}, {"text 476", 260}}},
        {4, {{"text 479", 300}, {"text 476", 280}}},
        {5, {{"text 480", 300}}},
        {6, {{"text 481", 300}, {"text 482", 280}, {"text 483", 260}}},
        {7, {{"text 484", 300}, {"text 485", 280}}},
        {8, page0},
        {9, page0},
    };
    for (const auto& [page, lines] : pages) {
        runUntil(clock, 8 + 7 * (page - 1) + 0.5);
        EXPECT_EQ(endingPage, page);
        EXPECT_EQ(frameLines(), lines) << page;
    }
    EXPECT_TRUE(frontEnd.screens.empty());
    runUntil(clock, 70.9);
    EXPECT_TRUE(frontEnd.screens.empty());
    EXPECT_EQ(gameMode, MODE_ENDING);
    runUntil(clock, 71.0);
    EXPECT_EQ(frontEnd.screens, std::vector<std::string>{"title"});
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(endingPage, 0);
    EXPECT_FLOAT_EQ(endingPageTimer, 8.0f);
    EXPECT_EQ(debrisParticles.gravity, 0);
}

TEST_F(EndingScreenTest, ASecondEndingStartsOnPageZeroWithItsFullTime) {
    for (int ending = 0; ending < 2; ++ending) {
        gameMode = MODE_ENDING;
        double clock = 0;
        runUntil(clock, 7.95);
        EXPECT_EQ(endingPage, 0) << ending;
        runUntil(clock, 8.05);
        EXPECT_EQ(endingPage, 1) << ending;
        runUntil(clock, 71.1);
        EXPECT_EQ(gameMode, MODE_MENU) << ending;
        EXPECT_EQ(endingPage, 0);
    }
    EXPECT_EQ(frontEnd.screens.size(), 2u);
}

TEST_F(EndingScreenTest, FireworksBurstTheChosenImageWithThunderAndFall) {
    for (int i = 0; i < 8; ++i)
        world.writeImage(BURST_NAMES[i], 9, 9, BURST_COLOURS[i]);
    for (uint32_t seed : {1u, 7u, 1234u}) {
        debrisParticles.particles.clear();
        frontEnd.clear();
        screenBitmap.fill(0);
        crtSrand(seed);
        const int timerDraw = crtRand();
        const int image = crtRand() % 8;
        const int x = crtRand() % 640;
        const int y = crtRand() % 480;
        crtSrand(seed);
        fireworkTimer = -1;
        updateEndingScreen(0.01f);

        EXPECT_FLOAT_EQ(fireworkTimer, static_cast<float>(timerDraw) / 32767.0f * 1.5f + 0.5f);
        ASSERT_EQ(frontEnd.sounds.size(), 1u);
        const auto& sound = frontEnd.sounds[0];
        // The thunder's draw comes after the burst's own draws.
        EXPECT_TRUE(sound.name == "Slapthunder1.wav" || sound.name == "Slapthunder2.wav") << sound.name;
        EXPECT_EQ(sound.pan, static_cast<int>(static_cast<float>(x - 320) * 0.3125f));
        EXPECT_FALSE(sound.loop);
        EXPECT_EQ(sound.volume, 100);
        EXPECT_EQ(frontEnd.preloads, 0);

        // Every particle has the chosen image's colour, and the pixels drawn near the burst are
        // that colour, faded.
        ASSERT_FALSE(debrisParticles.particles.count == 0) << seed;
        for (int i = 0; i < debrisParticles.particles.count; ++i)
            ASSERT_EQ(debrisParticles.particles.at(i)->colour & 0xFFFFFF, BURST_COLOURS[image]);
        int lit = 0;
        for (int py = std::max(0, y - 12); py < std::min(480, y + 12); ++py) {
            for (int px = std::max(0, x - 12); px < std::min(640, x + 12); ++px) {
                const uint32_t p = screenBitmap.pixels[py * 640 + px] & 0xFFFFFF;
                if (p != 0) {
                    ++lit;
                    for (int shift = 0; shift <= 16; shift += 8)
                        EXPECT_LE((p >> shift) & 0xFF, (BURST_COLOURS[image] >> shift) & 0xFF)
                            << std::hex << p;
                }
            }
        }
        EXPECT_GT(lit, 0);

        // The pixels fall: one more frame of 0.1 s adds 50 x 0.1 to every vertical speed.
        const Particle first = *debrisParticles.particles.at(0);
        updateEndingScreen(0.1f);
        ASSERT_GT(debrisParticles.particles.count, 0);
        bool found = false;
        for (int i = 0; i < debrisParticles.particles.count; ++i) {
            const Particle& p = *debrisParticles.particles.at(i);
            if (p.vx.value == first.vx.value && p.life.value == first.life.value &&
                std::abs(p.vy.toFloat() - first.vy.toFloat() - 5.0f) < 0.01f)
                found = true;
        }
        EXPECT_TRUE(found) << seed;
        EXPECT_EQ(debrisParticles.gravity, 0) << "weightless again after the step";
    }
}

TEST_F(EndingScreenTest, AMissingBurstImageMakesNoBurstButThunders) {
    // Without the burst the thunder is the fifth draw: even plays the first, odd the second.
    std::vector<std::string> names;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        crtSrand(seed);
        for (int i = 0; i < 4; ++i)
            crtRand();
        const bool even = crtRand() % 2 == 0;
        crtSrand(seed);
        frontEnd.clear();
        fireworkTimer = -1;
        updateEndingScreen(0.01f);
        EXPECT_EQ(debrisParticles.particles.count, 0);
        ASSERT_EQ(frontEnd.sounds.size(), 1u);
        EXPECT_EQ(frontEnd.sounds[0].name, even ? "Slapthunder1.wav" : "Slapthunder2.wav") << seed;
        EXPECT_GE(fireworkTimer, 0.5f);
        EXPECT_LE(fireworkTimer, 2.0f);
    }
}

TEST_F(EndingScreenTest, MissingPicturesAreNotDrawn) {
    screenBitmap.fill(0x00123456);
    updateEndingScreen(0.01f);
    EXPECT_EQ(screenBitmap.pixels[0] & 0xFFFFFF, 0x00123456u);
    EXPECT_EQ(screenBitmap.pixels[240 * 640 + 60] & 0xFFFFFF, 0x00123456u);
    EXPECT_TRUE(frontEnd.drew("text 467"));
}

TEST_F(EndingScreenTest, DrawsTheBackgroundAndTheVictoryPicture) {

    std::filesystem::create_directories(std::filesystem::current_path() / "panels");
    std::vector<uint32_t> back(640 * 480, 0x00204060);
    ASSERT_EQ(writeJpeg("panels\\end_back.jpg", back.data(), 640, 480, 100), S_OK);
    world.writeKeyedImage("gui\\you_win.bmp", 40, 20, 0x00E0E0E0, 0);
    updateEndingScreen(0.01f);
    const uint32_t b = screenBitmap.pixels[10 * 640 + 600];
    EXPECT_NEAR(static_cast<int>((b >> 16) & 0xFF), 0x20, 3);
    EXPECT_NEAR(static_cast<int>((b >> 8) & 0xFF), 0x40, 3);
    EXPECT_NEAR(static_cast<int>(b & 0xFF), 0x60, 3);
    // The picture at x 50, centred in height; its key colour column lets the background through.
    EXPECT_EQ(screenBitmap.pixels[230 * 640 + 51] & 0xFFFFFF, 0x00E0E0E0u);
    EXPECT_EQ(screenBitmap.pixels[249 * 640 + 89] & 0xFFFFFF, 0x00E0E0E0u);
    EXPECT_NE(screenBitmap.pixels[229 * 640 + 51] & 0xFFFFFF, 0x00E0E0E0u);
    EXPECT_NE(screenBitmap.pixels[240 * 640 + 50] & 0xFFFFFF, 0x00E0E0E0u);
    EXPECT_NE(screenBitmap.pixels[240 * 640 + 90] & 0xFFFFFF, 0x00E0E0E0u);
}

// The last level of the two-level package played to its end through the play step, then the
// ending entered as the action button does, run for its 71 s back to the title screen.
TEST_F(EndingScreenTest, LastLevelIntoTheEndingAndBackToTheTitle) {
    gameSession.starField = 0;
    gameSession.profile.hintsSeen[8] = 1;
    gameSession.profile.hintsSeen[10] = 1;
    platform::SteppedClock clock;
    pkg().nextLevel = 1;
    ASSERT_TRUE(loadLevelNow());
    ASSERT_EQ(countRequiredBricks(), 1);
    ASSERT_NO_FATAL_FAILURE(playLevelToItsEnd(clock));
    EXPECT_EQ(gameSession.levelEndState, LEVEL_CLEARED);
    EXPECT_EQ(pkg().nextLevel, 2);

    endGame();
    ASSERT_EQ(gameMode, MODE_ENDING);
    frontEnd.clear();
    for (int i = 0; i < 7105; ++i)
        stepFrame(clock);
    EXPECT_EQ(gameMode, MODE_MENU);
    EXPECT_EQ(frontEnd.screens, std::vector<std::string>{"title"});
    EXPECT_EQ(worldHead, nullptr);
    EXPECT_EQ(worldBat, nullptr);
    EXPECT_EQ(endingPage, 0);
    EXPECT_GT(frontEnd.playCount("Slapthunder1.wav") + frontEnd.playCount("Slapthunder2.wav"), 0);

    // The saved player file holds the completed package.
    pkg().timesCompleted = 0;
    ASSERT_TRUE(loadPlayer("Tester"));
    ASSERT_NE(currentPackageRecord(), nullptr);
    EXPECT_EQ(pkg().timesCompleted, 1);
}

} // namespace
