// The background layers with pictures of the test's own: the drifters' picture and blend mode
// by the level index, their random draws and their bouncing; the gas images' tints; and one
// background frame: the border or the cleared playfield, the settings that stop a layer, the
// ZorpMode scroll speed, the pause, and the clouds' emission.
#include "GameTestWorld.h"

#include "framework/Allocation.h"
#include "framework/CrtRandom.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "game/hud/BackgroundDrifter.h"
#include "game/hud/BackgroundLayers.h"
#include "game/world/WorldList.h"
#include "graphics/BitmapKernels.h"
#include "graphics/ColourConversion.h"
#include "graphics/GasParticleSystem.h"
#include "graphics/ImageLoader.h"
#include "graphics/JpegCodec.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/StarField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int FIELD_LEFT = 63, FIELD_TOP = 82, FIELD_RIGHT = 577, FIELD_BOTTOM = 448;

std::string pictureName(int i) {
    char name[40];
    std::snprintf(name, sizeof name, "background\\%02d.bmp", i);
    return name;
}

std::string gasName(int i) {
    char name[40];
    std::snprintf(name, sizeof name, "spacegas\\%02d.jpg", i);
    return name;
}

// Picture i: a grey of its own, (40 + 4i) x (30 + 2i).
uint32_t pictureColour(int i) {
    return 0x010101u * static_cast<uint32_t>(0x40 + 8 * i);
}
int pictureWidth(int i) {
    return 40 + 4 * i;
}

bool inField(int x, int y) {
    return x >= FIELD_LEFT && x < FIELD_RIGHT && y >= FIELD_TOP && y < FIELD_BOTTOM;
}

class BackgroundLayersTest : public ::testing::Test {
protected:
    BackgroundLayersTest() {
        resetOptions();
        GameSession& s = gameSession;
        s.consoleLevelLoaded = 0;
        s.backgroundMode = 0;
        s.ZorpMode = 0;
        s.debugStatsShown = 0;
        currentFps = 60;
        partialFrame = 0;
        backgroundIndex = 0;
        scrollSpeed = scrollTarget = 1;
        // The game's own names: an earlier test in this process may have cached them or
        // remembered them as missing.
        forgetImages();
        imageCache.failedNames.clear();
        gasParticles.clearClouds();
        starField.particles.clear();
        setField(gasParticles);
        setField(starField);
        gasParticles.clipLeft = FIELD_LEFT;
        gasParticles.clipTop = FIELD_TOP;
        gasParticles.clipRight = FIELD_RIGHT;
        gasParticles.clipBottom = FIELD_BOTTOM;
    }

    ~BackgroundLayersTest() override {
        gasParticles.clearClouds();
        starField.particles.clear();
        forgetImages();
        gameSession.profile.deletePackages();
        gameSession.profile.currentPackage = -1;
        currentFps = 0;
        partialFrame = 0;
        resetOptions();
    }

    template <typename System> static void setField(System& system) {
        system.left = FIELD_LEFT;
        system.top = FIELD_TOP;
        system.right = FIELD_RIGHT;
        system.bottom = FIELD_BOTTOM;
    }

    static void forgetImages() {
        for (int i = 0; i < 13; ++i) {
            unloadImage(pictureName(i).c_str());
            unloadImage(gasName(i).c_str());
        }
        unloadImage("gui\\border.jpg");
    }

    static void playLevel(int levelIndex) {
        PackageRecord* record = new PackageRecord(String("Mine"));
        record->levelCount = 100;
        record->nextLevel = static_cast<uint16_t>(levelIndex);
        gameSession.profile.deletePackages();
        gameSession.profile.packages.append(record);
        gameSession.profile.currentPackage = 0;
    }

    void writePictures() const {
        for (int i = 0; i < 10; ++i)
            world.writeImage(pictureName(i), pictureWidth(i), 30 + 2 * i, pictureColour(i));
    }

    // A JPEG of one grey under its Windows-form name.
    static void writeGreyJpeg(const std::string& name, int width, int height, uint32_t grey) {
        std::string path = name;
        for (char& c : path)
            c = c == '\\' ? '/' : c;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height, grey * 0x010101u);
        ASSERT_EQ(writeJpeg(path.c_str(), pixels.data(), width, height, 95), 0) << path;
    }

    static std::vector<BackgroundDrifter*> drifters() {
        std::vector<BackgroundDrifter*> found;
        for (GameObject* o = worldHead; o != nullptr; o = o->next)
            if (o->kind == OBJ_BACKGROUND)
                found.push_back(static_cast<BackgroundDrifter*>(o));
        return found;
    }

    static uint32_t pixel(int x, int y) { return screenBitmap.pixels[y * screenBitmap.width + x]; }

    GameTestWorld world;
};

TEST_F(BackgroundLayersTest, PictureAndModeFollowTheLevelIndex) {
    writePictures();
    struct Case {
        int level;
        int picture;
        int mode;
    };
    // The tens pick the mode: 0, 1, then 3 and 4 (2 is skipped), round again at 40.
    const Case cases[] = {{0, 0, 0}, {23, 3, 3}, {37, 7, 4}, {10, 0, 1}, {45, 5, 0}, {9, 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameTestWorld::clearWorld();
        playLevel(c.level);
        createBackgrounds(0);
        EXPECT_EQ(gameSession.backgroundMode, c.mode);
        EXPECT_EQ(backgroundIndex, c.picture + 1);
        const std::vector<BackgroundDrifter*> found = drifters();
        ASSERT_EQ(found.size(), 10u);
        const uint32_t darkened = bitmapkernels::blend(pictureColour(c.picture), 0, 128);
        for (const BackgroundDrifter* d : found) {
            EXPECT_EQ(d->layer, 1);
            // Scaled by 0.25 to 0.5 and darkened to half.
            ASSERT_NE(d->picture.pixels, nullptr);
            EXPECT_GE(d->picture.width, pictureWidth(c.picture) / 4);
            EXPECT_LE(d->picture.width, pictureWidth(c.picture) / 2);
            EXPECT_EQ(d->picture.pixels[0], darkened);
            // Between 10 and 40 pixels a second either way.
            EXPECT_GE(std::fabs(d->vx), 10.0f);
            EXPECT_LE(std::fabs(d->vx), 40.0f);
            EXPECT_GE(std::fabs(d->vy), 10.0f);
            EXPECT_LE(std::fabs(d->vy), 40.0f);
        }
    }
}

TEST_F(BackgroundLayersTest, KeptSettingsAndConsoleLevelsGoOnToTheNextPicture) {
    writePictures();
    playLevel(23);
    struct Case {
        const char* what;
        int keepSettings;
        int consoleLevel;
        int drifters;
        int objects;
        int indexAfter;
    };
    const Case cases[] = {{"kept settings", 1, 0, 1, 10, 5},
                          {"a console level", 0, 1, 1, 10, 5},
                          {"drifters off", 0, 0, 0, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameTestWorld::clearWorld();
        backgroundIndex = 4;
        gameSession.backgroundMode = 1;
        gameSession.consoleLevelLoaded = c.consoleLevel;
        gameSession.backgroundDrifters = c.drifters;
        createBackgrounds(c.keepSettings);
        EXPECT_EQ(gameSession.backgroundMode, 1);
        EXPECT_EQ(backgroundIndex, c.indexAfter);
        const std::vector<BackgroundDrifter*> found = drifters();
        ASSERT_EQ(static_cast<int>(found.size()), c.objects);
        for (const BackgroundDrifter* d : found)
            EXPECT_EQ(d->picture.pixels[0], bitmapkernels::blend(pictureColour(4), 0, 128));
    }
}

TEST_F(BackgroundLayersTest, EachDrifterDrawsItsNumbersInOrderEvenWhenItsPictureFails) {
    writePictures();
    playLevel(0);
    ASSERT_TRUE(getImage(pictureName(0).c_str()));

    struct Drawn {
        float scale, x, y, vx, vy;
    };
    // One drifter's draws: the scale, the position, the two speeds, then the two signs.
    const auto expectedDraws = [] {
        std::vector<Drawn> drawn;
        for (int i = 0; i < 10; ++i) {
            Drawn d{};
            d.scale = (crtRandUnit() + 1.0f) * 0.25f;
            d.x = static_cast<float>(crtRand() % 640);
            d.y = static_cast<float>(crtRand() % 480);
            d.vx = 10.0f + crtRandUnit() * 30.0f;
            d.vy = 10.0f + crtRandUnit() * 30.0f;
            if (crtRand() % 2 == 0)
                d.vx = -d.vx;
            if (crtRand() % 2 == 0)
                d.vy = -d.vy;
            drawn.push_back(d);
        }
        return drawn;
    };
    crtSrand(77);
    const std::vector<Drawn> expected = expectedDraws();

    // The drifters made from seed 77 with the n-th allocation from now failing (0: none).
    const auto make = [](int failAt) {
        GameTestWorld::clearWorld();
        crtSrand(77);
        setAllocationFailureCountdown(failAt);
        createBackgrounds(0);
        setAllocationFailureCountdown(0);
        // A new object goes in front of its layer, so the first drifter made is the last.
        std::vector<BackgroundDrifter*> found = drifters();
        std::reverse(found.begin(), found.end());
        return found;
    };
    // The last allocation the first drifter makes is the resampling of its copy.
    int resizeAllocation = 0;
    for (int n = 1; n < 40; ++n) {
        const std::vector<BackgroundDrifter*> found = make(n);
        if (found[1]->picture.pixels == nullptr)
            break;
        if (found[0]->picture.pixels == nullptr)
            resizeAllocation = n;
    }
    ASSERT_GT(resizeAllocation, 1);

    for (bool failFirstResize : {false, true}) {
        SCOPED_TRACE(failFirstResize);
        const std::vector<BackgroundDrifter*> found = make(failFirstResize ? resizeAllocation : 0);
        ASSERT_EQ(found.size(), 10u);
        for (std::size_t i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            const BackgroundDrifter& d = *found[i];
            const Drawn& e = expected[i];
            EXPECT_EQ(d.x, e.x);
            EXPECT_EQ(d.y, e.y);
            // Before the placement the drifter was put into the playfield's corner.
            EXPECT_EQ(d.prevX, 63.0f);
            EXPECT_EQ(d.prevY, 82.0f);
            EXPECT_EQ(d.vx, e.vx);
            EXPECT_EQ(d.vy, e.vy);
            if (failFirstResize && i == 0) {
                EXPECT_EQ(d.picture.pixels, nullptr);
                EXPECT_EQ(d.picture.width, 0);
            } else {
                EXPECT_EQ(d.picture.width, static_cast<int>(static_cast<float>(pictureWidth(0)) * e.scale));
                EXPECT_EQ(d.picture.height, static_cast<int>(30.0f * e.scale));
            }
        }
        // The empty picture draws nothing.
        if (failFirstResize) {
            screenBitmap.fill(0x010203);
            found[0]->draw(255);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    ASSERT_EQ(pixel(x, y), 0x010203u);
        }
    }
}

TEST_F(BackgroundLayersTest, DriftersBounceAtEachWallAndStandStillOnSlowFrames) {
    struct Case {
        const char* what;
        float x, y, vx, vy;
        float fps;
        int drifters;
        float toX, toY, toVx, toVy;
        bool bounced;
    };
    // A 20 x 10 picture moved for one second.
    const Case cases[] = {
        {"inside", 100, 100, 5, 6, 60, 1, 105, 106, 5, 6, false},
        {"left wall", 64, 100, -5, 0, 60, 1, 63, 100, 5, 0, true},
        {"right wall", 550, 100, 10, 0, 60, 1, 557, 100, -10, 0, true},
        {"reaching the right wall", 556, 100, 1, 0, 60, 1, 557, 100, -1, 0, true},
        {"top wall", 100, 85, 0, -5, 60, 1, 100, 82, 0, 5, true},
        {"bottom wall", 100, 430, 0, 10, 60, 1, 100, 438, 0, -10, true},
        {"at 30 frames a second", 100, 100, 5, 6, 30, 1, 105, 106, 5, 6, false},
        {"below 30 frames a second", 100, 100, 5, 6, 29.9f, 1, 100, 100, 5, 6, false},
        {"drifters off", 100, 100, 5, 6, 60, 0, 100, 100, 5, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        currentFps = c.fps;
        gameSession.backgroundDrifters = c.drifters;
        BackgroundDrifter d;
        ASSERT_TRUE(d.picture.create(20, 10));
        d.picture.fill(0x102030);
        d.x = d.prevX = c.x;
        d.y = d.prevY = c.y;
        d.vx = c.vx;
        d.vy = c.vy;
        d.update(1.0f);
        EXPECT_EQ(d.x, c.toX);
        EXPECT_EQ(d.y, c.toY);
        EXPECT_EQ(d.vx, c.toVx);
        EXPECT_EQ(d.vy, c.toVy);
        // A bounce corrects the previous position too; otherwise it is where the drifter was.
        EXPECT_EQ(c.bounced ? (d.prevX == d.x || d.prevY == d.y) : (d.prevX == c.x && d.prevY == c.y), true);

        // Drawn with the session's blend mode (here adding), at the truncated position.
        screenBitmap.fill(0x010101);
        gameSession.backgroundMode = BLEND_ADD;
        d.x += 0.75f;
        d.draw(255);
        const bool shown = c.fps >= 30 && c.drifters != 0;
        const int px = static_cast<int>(d.x);
        const int py = static_cast<int>(d.y);
        EXPECT_EQ(pixel(px, py), shown ? 0x112131u : 0x010101u);
        EXPECT_EQ(pixel(px + 19, py + 9), shown ? 0x112131u : 0x010101u);
        EXPECT_EQ(pixel(px + 20, py), 0x010101u);
    }
}

TEST_F(BackgroundLayersTest, GasImagesAreTintedFreshForEachLevel) {
    // Twelve of the thirteen images; the missing one is left out.
    for (int i = 0; i < 12; ++i)
        writeGreyJpeg(gasName(i), 32 + 8 * i, 16 + 4 * i, 128);
    const int level = 5;
    // Hues (L + 11) * 257, L * 47 + 611 and (L + 17) * 107, modulo 360.
    const float hues[] = {152, 126, 194};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        setField(gasParticles);
        gasParticles.add(100, 100, 0, 2, 0, 10, 0);
        loadSpaceGas(level);
        EXPECT_EQ(gasParticles.particles.count, 0);
        ASSERT_EQ(gasParticles.images.count, 12);
        EXPECT_EQ(gasParticles.tallestHeight, 16 + 4 * 11);
        EXPECT_EQ(gasParticles.top, FIELD_TOP - (16 + 4 * 11));
        EXPECT_EQ(gasParticles.smallestArea, 32 * 16);
        EXPECT_EQ(gasParticles.largestArea, (32 + 88) * (16 + 44));
        int c = level * 271 + 7859;
        for (int i = 0; i < 12; ++i, c += 271) {
            SCOPED_TRACE(i);
            const Bitmap& image = **gasParticles.images.at(i);
            float h = 0, s = 0, l = 0;
            const uint32_t p = image.pixels[image.width * image.height / 2];
            rgbToHsl(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                     static_cast<int>(p & 0xFF), h, s, l);
            // Read from the file again each level, so the tint is never applied twice.
            const float saturation = static_cast<float>(c % 1000) * 0.0005f + 0.1f;
            EXPECT_NEAR(s, saturation, 0.03f);
            EXPECT_NEAR(l, 128 / 255.0f, 0.02f);
            EXPECT_TRUE(std::fabs(h - hues[0]) < 4 || std::fabs(h - hues[1]) < 4 ||
                        std::fabs(h - hues[2]) < 4)
                << h;
        }
    }
}

TEST_F(BackgroundLayersTest, BorderOrClearedPlayfield) {
    gameSession.spaceGas = 0;
    gameSession.starField = 0;
    writeGreyJpeg("gui\\border.jpg", 640, 480, 0x60);
    Bitmap* border = nullptr;
    ASSERT_TRUE(getImage("gui\\border.jpg", &border));
    border->fillRect(FIELD_LEFT, FIELD_TOP, FIELD_RIGHT, FIELD_BOTTOM, 0, 255);

    // A playfield-only frame: the frame around it is left as it was.
    partialFrame = 1;
    screenBitmap.fill(0x123456);
    drawBackgroundLayers(0.01f, 1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(pixel(x, y), inField(x, y) ? 0u : 0x123456u) << x << ", " << y;

    partialFrame = 0;
    screenBitmap.fill(0x123456);
    drawBackgroundLayers(0.01f, 1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(pixel(x, y), border->pixels[y * 640 + x]) << x << ", " << y;
}

// Clouds of two sizes and a field of stars, as a level's first background frame leaves them.
class BackgroundFrameTest : public BackgroundLayersTest {
protected:
    BackgroundFrameTest() {
        partialFrame = 1;
        fillSolid(smallCloud, 10, 10, 0x202020);
        fillSolid(largeCloud, 20, 20, 0x404040);
        gasParticles.tintGasImage(smallCloud, 120, 0.5f);
        gasParticles.tintGasImage(largeCloud, 240, 0.5f);
    }

    static void fillSolid(Bitmap& b, int w, int h, uint32_t colour) {
        ASSERT_TRUE(b.create(w, h));
        b.fill(colour);
    }

    struct Positions {
        std::vector<float> gas;
        std::vector<int64_t> stars;
        bool operator==(const Positions&) const = default;
    };
    static Positions positions() {
        Positions p;
        for (int i = 0; i < gasParticles.particles.count; ++i)
            p.gas.push_back(gasParticles.particles.at(i)->y);
        for (int i = 0; i < starField.particles.count; ++i)
            p.stars.push_back(starField.particles.at(i)->y.value);
        return p;
    }

    static int litFieldPixels() {
        int n = 0;
        for (int y = FIELD_TOP; y < FIELD_BOTTOM; ++y)
            for (int x = FIELD_LEFT; x < FIELD_RIGHT; ++x)
                n += pixel(x, y) != 0 ? 1 : 0;
        return n;
    }

    Bitmap smallCloud, largeCloud;
};

TEST_F(BackgroundFrameTest, CloudsAreToppedUpToFiveAndLargerOnesFallFaster) {
    // The first frame spreads them over the field, paused so that they stay put.
    drawBackgroundLayers(0.01f, 0);
    ASSERT_EQ(gasParticles.particles.count, 5);
    const int top = FIELD_TOP - 20;
    EXPECT_EQ(gasParticles.top, top);
    for (int i = 0; i < 5; ++i) {
        const FloatParticle& p = *gasParticles.particles.at(i);
        const bool large = p.userWord == 1;
        EXPECT_EQ(p.vy, large ? 25.0f : 2.0f);
        EXPECT_EQ(p.vx, 0.0f);
        EXPECT_FLOAT_EQ(p.life, static_cast<float>(FIELD_BOTTOM - top) / p.vy);
        EXPECT_GE(p.y, top);
        EXPECT_LT(p.y, FIELD_BOTTOM);
        EXPECT_GE(p.x, FIELD_LEFT);
        EXPECT_LT(p.x, FIELD_RIGHT);
    }
    // Later ones start at the raised top.
    int index = 0;
    gasParticles.particles.removeSwap(index);
    index = 0;
    gasParticles.particles.removeSwap(index);
    drawBackgroundLayers(0.01f, 0);
    ASSERT_EQ(gasParticles.particles.count, 5);
    EXPECT_EQ(gasParticles.particles.at(3)->y, top);
    EXPECT_EQ(gasParticles.particles.at(4)->y, top);
}

TEST_F(BackgroundFrameTest, CloudsOfOneSizeAllFallAtTheSlowestSpeed) {
    // One image, or images all of one size: no spread of areas to divide by.
    for (int images : {1, 2}) {
        SCOPED_TRACE(images);
        gasParticles.clearClouds();
        setField(gasParticles);
        Bitmap a, b;
        fillSolid(a, 16, 16, 0x808080);
        fillSolid(b, 32, 8, 0x808080);
        gasParticles.tintGasImage(a, 0, 0.5f);
        if (images == 2)
            gasParticles.tintGasImage(b, 0, 0.5f);
        drawBackgroundLayers(0.01f, 0);
        ASSERT_EQ(gasParticles.particles.count, 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(gasParticles.particles.at(i)->vy, 2.0f);
            EXPECT_TRUE(std::isfinite(gasParticles.particles.at(i)->life));
        }
        gasParticles.clearClouds();
    }
}

TEST_F(BackgroundFrameTest, AFieldWithoutHeightStartsCloudsAtItsTop) {
    gasParticles.top = 300;
    gasParticles.bottom = 300;
    drawBackgroundLayers(0.01f, 0);
    // Added at the top, which is also the bottom: each leaves again at once.
    EXPECT_EQ(gasParticles.particles.count, 0);
    gasParticles.bottom = 250;
    drawBackgroundLayers(0.01f, 1);
    EXPECT_EQ(gasParticles.particles.count, 0);
}

TEST_F(BackgroundFrameTest, ASettingOffStopsItsLayerAndLeavesItsParticles) {
    drawBackgroundLayers(0.01f, 1);
    ASSERT_EQ(gasParticles.particles.count, 5);
    ASSERT_EQ(starField.particles.count, 1000);
    struct Case {
        const char* what;
        uint8_t gas, stars;
    };
    const Case cases[] = {{"gas off", 0, 1}, {"stars off", 1, 0}, {"both off", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gameSession.spaceGas = c.gas;
        gameSession.starField = c.stars;
        const Positions before = positions();
        drawBackgroundLayers(0.1f, 1);
        const Positions after = positions();
        EXPECT_EQ(after.gas == before.gas, c.gas == 0);
        EXPECT_EQ(after.stars == before.stars, c.stars == 0);
        if (c.gas == 0 && c.stars == 0)
            EXPECT_EQ(litFieldPixels(), 0);
        else
            EXPECT_GT(litFieldPixels(), 0);
        if (c.gas == 0 && c.stars != 0) {
            // Only the stars, each written plainly over the black field.
            int stars = 0;
            for (int i = 0; i < starField.particles.count; ++i) {
                const Particle& s = *starField.particles.at(i);
                stars +=
                    pixel(static_cast<int>(s.x.value >> 24), static_cast<int>(s.y.value >> 24)) == s.colour;
            }
            EXPECT_GE(stars, 990);
        }
    }
}

TEST_F(BackgroundFrameTest, PausedNothingMovesAndEverythingIsDrawn) {
    drawBackgroundLayers(0.01f, 1);
    const Positions before = positions();
    screenBitmap.fill(0);
    drawBackgroundLayers(0.5f, 0);
    EXPECT_EQ(positions(), before);
    EXPECT_GT(litFieldPixels(), 1000);
    // Running again, everything moves.
    drawBackgroundLayers(0.5f, 1);
    const Positions moved = positions();
    for (std::size_t i = 0; i < before.gas.size() && i < moved.gas.size(); ++i)
        EXPECT_NE(moved.gas[i], before.gas[i]) << i;
}

TEST_F(BackgroundFrameTest, ZorpModeEasesTheScrollSpeedUpToFiveAndBack) {
    gameSession.spaceGas = 0;
    const float dt = 0.1f;
    // The target follows ZorpMode at the end of each frame, so the change shows a frame later;
    // each frame the factor moves by twice the background step.
    std::vector<float> seen;
    gameSession.ZorpMode = 1;
    for (int i = 0; i < 24; ++i) {
        if (i == 23)
            gameSession.ZorpMode = 0;
        drawBackgroundLayers(dt, 1);
        seen.push_back(scrollSpeed);
    }
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(seen[static_cast<std::size_t>(i)], std::min(1.0f + 0.2f * static_cast<float>(i), 5.0f),
                    1e-4f);
    }
    for (int i = 0; i < 30; ++i)
        drawBackgroundLayers(dt, 0.5f);
    EXPECT_NEAR(scrollSpeed, 5.0f - 0.1f * 30.0f, 1e-4f);
    for (int i = 0; i < 30; ++i)
        drawBackgroundLayers(dt, 1);
    EXPECT_EQ(scrollSpeed, 1.0f);

    // The stars move by the factor: at 5 they go five times as far in a frame.
    // A star in the middle of the field, which no frame here takes out of it.
    int middle = 0;
    while ((starField.particles.at(middle)->y.value >> 24) < 150 ||
           (starField.particles.at(middle)->y.value >> 24) > 350)
        ++middle;
    const auto fall = [middle](float factor) {
        scrollSpeed = scrollTarget = factor;
        gameSession.ZorpMode = factor > 1 ? 1 : 0;
        const int64_t before = starField.particles.at(middle)->y.value;
        drawBackgroundLayers(0.01f, 1);
        return static_cast<double>(starField.particles.at(middle)->y.value - before);
    };
    EXPECT_NEAR(fall(5) / fall(1), 5.0, 0.1);
}

} // namespace
