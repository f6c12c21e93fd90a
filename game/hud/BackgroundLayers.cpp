// The background layers of the playfield: the drifting pictures' creation, the gas clouds'
// images, and the per-frame work of the gas and the star field.
#include "game/hud/BackgroundLayers.h"

#include "framework/CrtRandom.h"
#include "framework/FrameProfiler.h"
#include "framework/Stopwatch.h"
#include "framework/Vec2.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrameGlobals.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "game/hud/BackgroundDrifter.h"
#include "game/world/Playfield.h"
#include "game/world/WorldList.h"
#include "graphics/GasParticleSystem.h"
#include "graphics/ImageLoader.h"
#include "graphics/RandRange.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/StarField.h"

#include <algorithm>
#include <cstdio>
#include <new>

int backgroundIndex = 0;
float scrollSpeed = 1.0f;
float scrollTarget = 1.0f;

namespace {

constexpr int DRIFTER_COUNT = 10;
constexpr int CLOUD_COUNT = 5;
constexpr int STAR_COUNT = 1000;
constexpr int GAS_IMAGE_COUNT = 13;
constexpr float ZORP_SCROLL = 5.0f;

int levelIndexOfPackage() {
    const PackageRecord* pkg = currentPackageRecord();
    return pkg != nullptr ? pkg->nextLevel : 0;
}

// A scaled copy of the picture, darkened to half; left empty when the picture is missing or
// memory runs out.
void makeDrifterPicture(Bitmap& picture, const char* name, float scale) {
    Bitmap* source = nullptr;
    if (!getImage(name, &source) || source == nullptr || !picture.copyFrom(*source))
        return;
    picture.resize(static_cast<int>(static_cast<float>(source->width) * scale),
                   static_cast<int>(static_cast<float>(source->height) * scale));
    picture.fillRect(0, 0, picture.width, picture.height, 0x000000, 128);
}

// A whole draw below the range's size, or 0 for an empty range.
int randomBelow(int size) {
    return size > 0 ? crtRand() % size : 0;
}

// Adds clouds up to five. Larger clouds fall faster. On a frame that began without clouds they
// start at random heights, so that the field is not empty at the top of a level.
void emitClouds(GasParticleSystem& gas) {
    const bool wasEmpty = gas.particles.count == 0;
    while (gas.particles.count < CLOUD_COUNT && gas.images.count > 0) {
        const int before = gas.particles.count;
        const int index = randRange(0, gas.images.count);
        const Bitmap& image = **gas.images.at(index);
        const int32_t spread = gas.largestArea - gas.smallestArea;
        const int32_t area = static_cast<int32_t>(image.width) * image.height;
        // With every image of one size there is no spread, and every cloud is of the slowest.
        const float f =
            spread > 0 ? std::clamp(static_cast<float>(area - gas.smallestArea) / static_cast<float>(spread),
                                    0.0f, 1.0f)
                       : 0.0f;
        const float speed = f * 23.0f + 2.0f;
        const float x = static_cast<float>(randRange(gas.left, gas.right));
        const int height = gas.bottom - gas.top;
        const float y = static_cast<float>(wasEmpty && height > 0 ? gas.top + crtRand() % height : gas.top);
        gas.add(x, y, 0.0f, speed, 0, static_cast<float>(height) / speed, 0.0f);
        if (gas.particles.count <= before)
            return; // no room for another cloud this frame
        gas.particles.at(gas.particles.count - 1)->userWord = static_cast<uint32_t>(index);
    }
}

// Stars up to a thousand: at the top of the field, or anywhere in it when it was empty.
void topUpStars(StarField& stars) {
    const bool wasEmpty = stars.particles.count == 0;
    while (stars.particles.count < STAR_COUNT) {
        const int before = stars.particles.count;
        const float x = static_cast<float>(randRange(stars.left, stars.right));
        const float y = static_cast<float>(wasEmpty ? randRange(stars.top, stars.bottom) : stars.top);
        stars.addStar(x, y);
        if (stars.particles.count <= before)
            return;
    }
}

void easeScrollSpeed(float k) {
    if (scrollSpeed < scrollTarget)
        scrollSpeed = std::min(scrollSpeed + 2.0f * k, scrollTarget);
    else if (scrollSpeed > scrollTarget)
        scrollSpeed = std::max(scrollSpeed - 2.0f * k, scrollTarget);
    scrollTarget = gameSession.ZorpMode > 0 ? ZORP_SCROLL : 1.0f;
}

} // namespace

void drawBackgroundLayers(float dt, float backgroundScale) {
    const float k = dt * backgroundScale;
    Stopwatch section;
    if (partialFrame != 0) {
        screenBitmap.fillRect(playfield::LEFT, playfield::TOP, playfield::RIGHT, playfield::BOTTOM, 0, 255);
    } else {
        Bitmap* border = nullptr;
        if (getImage("gui\\border.jpg", &border) && border != nullptr)
            screenBitmap.blit(*border, 0, 0);
    }
    profileSection("bkgnd drw", section);

    easeScrollSpeed(k);
    const float step = scrollSpeed * k;

    if (gameSession.spaceGas != 0) {
        section.start();
        emitClouds(gasParticles);
        moveFloatParticles(gasParticles, step);
        profileSection("gas upd", section);
        section.start();
        gasParticles.drawGasClouds(screenBitmap, gameSession.debugStatsShown != 0);
        profileSection("gas drw", section);
    }

    if (gameSession.starField != 0) {
        section.start();
        topUpStars(starField);
        starField.update(step, Vec2());
        profileSection("star upd", section);
        section.start();
        starField.draw(screenBitmap, true);
        profileSection("star drw", section);
    }
}

void createBackgrounds(int keepSettings) {
    GameSession& session = gameSession;
    if (session.backgroundDrifters == 0)
        return;
    if (keepSettings == 0 && session.consoleLevelLoaded == 0) {
        const int level = levelIndexOfPackage();
        backgroundIndex = level % 10;
        const int m = (level / 10) % 4;
        session.backgroundMode = m <= 1 ? m : m + 1; // 0, 1, 3 or 4
    }
    char name[40];
    std::snprintf(name, sizeof name, "background\\%02d.bmp", backgroundIndex);

    for (int i = 0; i < DRIFTER_COUNT; ++i) {
        BackgroundDrifter* drifter = new (std::nothrow) BackgroundDrifter();
        if (drifter == nullptr)
            break;
        const float scale = (crtRandUnit() + 1.0f) * 0.25f;
        makeDrifterPicture(drifter->picture, name, scale);
        drifter->update(0);
        const int x = randomBelow(renderWidth);
        const int y = randomBelow(renderHeight);
        drifter->setPosition(static_cast<float>(x), static_cast<float>(y));
        drifter->layer = 1;
        drifter->vx = 10.0f + crtRandUnit() * 30.0f;
        drifter->vy = 10.0f + crtRandUnit() * 30.0f;
        if (crtRand() % 2 == 0)
            drifter->vx = -drifter->vx;
        if (crtRand() % 2 == 0)
            drifter->vy = -drifter->vy;
        insertObject(drifter);
    }
    backgroundIndex += 1;
}

void loadSpaceGas(int levelIndex) {
    GasParticleSystem& gas = gasParticles;
    gas.clearClouds();
    const int L = levelIndex;
    const float hues[3] = {static_cast<float>((L + 11) * 257 % 360), static_cast<float>((L * 47 + 611) % 360),
                           static_cast<float>((L + 17) * 107 % 360)};
    int c = L * 271 + 7859;
    for (int i = 0; i < GAS_IMAGE_COUNT; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "spacegas\\%02d.jpg", i);
        // Tinting works on the cached image, so the untinted one is read again.
        unloadImage(name);
        Bitmap* image = nullptr;
        const bool loaded = getImage(name, &image) && image != nullptr;
        const float hue = hues[crtRand() % 3];
        const float saturation = static_cast<float>(c % 1000) * 0.001f * 0.5f + 0.1f;
        if (loaded)
            gas.tintGasImage(*image, hue, saturation);
        c += 271;
    }
}
