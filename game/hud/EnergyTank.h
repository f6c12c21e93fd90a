// EnergyTank: one of the two energy tanks at the sides of the playfield (red left, blue right)
// that pay for new balls.
#pragma once

#include "game/world/GameObject.h"

#include <cstdint>

class EnergyTank : public GameObject {
public:
    // Clears falling and rising; stores v when 0 <= v <= 100 (any other value is ignored);
    // then falling when v is below the shown level, rising when above (compared with v even
    // when it was not stored).
    void setLevel(float v);

    float level = 0;      // 0..100
    float shownLevel = 0; // follows level
    uint8_t falling = 0;
    uint8_t rising = 0;
};

extern EnergyTank* redTank;
extern EnergyTank* blueTank;
