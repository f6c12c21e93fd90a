// EnergyTank: one of the two energy tanks at the sides of the playfield (red left, blue right)
// that pay for new balls. The tank's position is the bottom-left corner of its picture; the
// picture shows filled up to the shown level.
#pragma once

#include "game/world/GameObject.h"
#include "game/world/ImageSprite.h"

#include <cstdint>

class EnergyTank : public GameObject {
public:
    // The shown level runs towards the level at 10 units per second and stops on it; a
    // negative level or shown level becomes 0.
    void update(float dt) override;
    // The lowest rows of the picture, as many as the shown level fills; nothing on a
    // playfield-only frame.
    void draw(int alpha) override;
    void releaseGraphics() override;
    void restoreGraphics() override;

    // Clears falling and rising; stores v when 0 <= v <= 100 (any other value is ignored);
    // then falling when v is below the shown level, rising when above (compared with v even
    // when it was not stored).
    void setLevel(float v);
    // The rows of the picture the shown level fills: 0 .. the picture's height.
    int filledRows() const;

    float level = 0;      // 0..100
    float shownLevel = 0; // follows level
    uint8_t falling = 0;
    uint8_t rising = 0;
    // The full tank picture; only its lower part is drawn.
    ImageSprite tankImage;
};

extern EnergyTank* redTank;
extern EnergyTank* blueTank;
