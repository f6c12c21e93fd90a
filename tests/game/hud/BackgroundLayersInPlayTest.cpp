// The background of a real level: the first Demo level started with the background images of
// the built data pack, then background frames drawn into the 640x480 back buffer. Around the
// playfield the frame is the border picture (left alone on a playfield-only frame); inside it
// the tinted gas clouds and the stars show, and move from frame to frame; the level has its ten
// drifting pictures.
#include "BuiltPackLevelTest.h"

#include "framework/FileSource.h"
#include "frontend/state/FrameGlobals.h"
#include "game/hud/BackgroundDrifter.h"
#include "game/hud/BackgroundLayers.h"
#include "graphics/GasParticleSystem.h"
#include "graphics/JpegCodec.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/StarField.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int FIELD_LEFT = 63, FIELD_TOP = 82, FIELD_RIGHT = 577, FIELD_BOTTOM = 448;

bool inField(int x, int y) {
    return x >= FIELD_LEFT && x < FIELD_RIGHT && y >= FIELD_TOP && y < FIELD_BOTTOM;
}

// The images of the background layers: the border, the ten pictures and the thirteen clouds.
std::vector<std::string> backgroundImageNames() {
    std::vector<std::string> names = {"gui\\border.jpg"};
    char name[40];
    for (int i = 0; i < 10; ++i) {
        std::snprintf(name, sizeof name, "background\\%02d.bmp", i);
        names.push_back(name);
    }
    for (int i = 0; i < 13; ++i) {
        std::snprintf(name, sizeof name, "spacegas\\%02d.jpg", i);
        names.push_back(name);
    }
    return names;
}

class BackgroundLayersInPlay : public flowtest::BuiltPackLevelTest {
protected:
    BackgroundLayersInPlay() : BuiltPackLevelTest(backgroundImageNames()) {}

    ~BackgroundLayersInPlay() override {
        gasParticles.clearClouds();
        starField.particles.clear();
    }

    // "gui\border.jpg" as the pack holds it, decoded apart from the image cache.
    static void readBorder(Bitmap& border) {
        const char* data = nullptr;
        uint32_t size = 0;
        const String packPath = getDataPackPath();
        ASSERT_EQ(readResourceFile("gui\\border.jpg", packPath.cStr(), data, size), S_OK);
        const std::vector<uint8_t> bytes(data, data + size);
        uint32_t* pixels = nullptr;
        int w = 0, h = 0;
        ASSERT_EQ(decodeJpeg(bytes.data(), bytes.size(), &pixels, &w, &h), S_OK);
        border.attach(pixels, w, h);
        ASSERT_EQ(w, WIDTH);
        ASSERT_EQ(h, HEIGHT);
    }

    static uint32_t pixel(int x, int y) { return screenBitmap.pixels[y * WIDTH + x]; }

    static std::vector<uint32_t> field() {
        std::vector<uint32_t> pixels;
        for (int y = FIELD_TOP; y < FIELD_BOTTOM; ++y)
            for (int x = FIELD_LEFT; x < FIELD_RIGHT; ++x)
                pixels.push_back(pixel(x, y));
        return pixels;
    }

    // Stars whose pixel holds their colour, written plainly after the gas.
    static int starsShown() {
        int n = 0;
        for (int i = 0; i < starField.particles.count; ++i) {
            const Particle& s = *starField.particles.at(i);
            n += pixel(static_cast<int>(s.x.value >> 24), static_cast<int>(s.y.value >> 24)) == s.colour ? 1
                                                                                                         : 0;
        }
        return n;
    }
};

TEST_F(BackgroundLayersInPlay, TheFirstDemoLevelShowsTheBorderTheGasAndTheStars) {
    startDemo();
    Bitmap border;
    readBorder(border);

    // The level's drifters: picture 00, a quarter to a half of its size, blended by adding.
    int drifters = 0;
    Bitmap* picture = nullptr;
    ASSERT_TRUE(getImage("background\\00.bmp", &picture));
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind != OBJ_BACKGROUND)
            continue;
        ++drifters;
        const Bitmap& own = static_cast<const BackgroundDrifter*>(o)->picture;
        EXPECT_GE(own.width, picture->width / 4);
        EXPECT_LE(own.width, picture->width / 2);
    }
    EXPECT_EQ(drifters, 10);
    EXPECT_EQ(gameSession.backgroundMode, BLEND_ADD);
    EXPECT_EQ(gasParticles.images.count, 13);

    partialFrame = 0;
    screenBitmap.fill(0x00FF00FF);
    drawBackgroundLayers(0.01f, 1);
    EXPECT_EQ(gasParticles.particles.count, 5);
    EXPECT_EQ(starField.particles.count, 1000);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (!inField(x, y)) {
                ASSERT_EQ(pixel(x, y), border.pixels[y * WIDTH + x]) << x << ", " << y;
            }
        }
    }

    // Inside: the stars, and the gas clouds in their tints (not grey).
    const std::vector<uint32_t> first = field();
    EXPECT_GE(starsShown(), 990);
    int lit = 0, tinted = 0;
    for (uint32_t p : first) {
        lit += p != 0 ? 1 : 0;
        const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        tinted += r != g || g != b ? 1 : 0;
    }
    EXPECT_GT(lit, 5000);
    EXPECT_GT(tinted, 5000);

    // A playfield-only frame a moment later: the frame around the field stays as it was, and
    // the field has changed.
    partialFrame = 1;
    screenBitmap.fill(0x00FF00FF);
    drawBackgroundLayers(0.2f, 1);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (!inField(x, y)) {
                ASSERT_EQ(pixel(x, y), 0x00FF00FFu) << x << ", " << y;
            }
        }
    }
    const std::vector<uint32_t> second = field();
    int changed = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        changed += first[i] != second[i] ? 1 : 0;
    EXPECT_GT(changed, 1000);
    EXPECT_GE(starsShown(), 990);
    EXPECT_EQ(std::count(second.begin(), second.end(), 0x00FF00FFu), 0);
}

} // namespace
