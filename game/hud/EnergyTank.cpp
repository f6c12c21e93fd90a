// The energy tanks' level rule.
#include "game/hud/EnergyTank.h"

EnergyTank* redTank = nullptr;
EnergyTank* blueTank = nullptr;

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
