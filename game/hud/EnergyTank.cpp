// The energy tanks' level rule, their fill animation and their picture.
#include "game/hud/EnergyTank.h"

#include "frontend/state/FrameGlobals.h"

#include <algorithm>

EnergyTank* redTank = nullptr;
EnergyTank* blueTank = nullptr;

namespace {
constexpr float FILL_SPEED = 10.0f; // units per second
} // namespace

void EnergyTank::setLevel(float v) {
    falling = 0;
    rising = 0;
    if (v >= 0.0f && v <= 100.0f)
        level = v;
    if (v < shownLevel)
        falling = 1;
    else if (v > shownLevel)
        rising = 1;
}

void EnergyTank::update(float dt) {
    if (rising) {
        if (shownLevel < level) {
            shownLevel += FILL_SPEED * dt;
        } else {
            rising = 0;
            shownLevel = level;
        }
    }
    if (falling) {
        if (shownLevel > level) {
            shownLevel -= FILL_SPEED * dt;
        } else {
            falling = 0;
            shownLevel = level;
        }
    }
    if (shownLevel < 0)
        shownLevel = 0;
    if (level < 0)
        level = 0;
}

int EnergyTank::filledRows() const {
    const int rows = static_cast<int>(static_cast<double>(tankImage.imageHeight) * shownLevel * 0.01);
    // The shown level passes the level by up to a step before it stops, and 100 with it: the
    // region never starts above the picture.
    return std::clamp(rows, 0, tankImage.imageHeight);
}

void EnergyTank::draw(int) {
    if (partialFrame != 0)
        return;
    const int h = filledRows();
    tankImage.setPosition(x, y + static_cast<float>(h));
    tankImage.drawRegion(0, tankImage.imageHeight - h, tankImage.imageWidth, h);
}

void EnergyTank::releaseGraphics() {
    tankImage.releaseGraphics();
}

void EnergyTank::restoreGraphics() {
    tankImage.restoreGraphics();
}
