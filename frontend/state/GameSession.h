// GameSession: the one global record of the running game, its options block first.
#pragma once

#include <cstdint>

struct GameSession {
    // Spark effects and the effect particles of the play step are on.
    int32_t sparkEffects = 1;
    // Glow on falling power items.
    uint8_t itemHighlight = 1;
};

extern GameSession gameSession;
