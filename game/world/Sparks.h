// Effect bursts: pixel sparks in the spark particle system, or short spark animations in the
// world list, both capped so that chains of explosions stay bounded.
#pragma once

// Number of spark effect animations (OBJ_EFFECT) alive.
extern int effectCount;

// Per burst at most this many sparks; the particle system and the effect animations are
// capped at about as many.
inline constexpr int SPARK_LIMIT = 500;

// A burst of count sparks around (x, y) (design units, y up) within +-spreadX, +-spreadY,
// moving at (vx, vy) units per second. Styles 1, 2, 3, 5, 6 and 7 make pixel sparks (2 red,
// 3 blue, else white) living 4 / fps seconds; every other style makes effect animations
// copied from a spark prototype (4: the first, 8: the second, else the third) that play once
// at fps frames per second (25 keeps the prototype's rate), each after a random pause of up
// to 0.25 s. Nothing happens while spark effects are switched off.
void spawnSparks(int count, int x, int y, int spreadX, int spreadY, int style, float vx, float vy, float fps);
