// Conversion between the 640x480 design coordinates every position of the game is laid out
// in and the size of the render surface, plus the small timing and build switches shared by
// the game code.
#pragma once

// Size of the render surface. The front end sets them when it sets up the display; they
// start at the design size so that conversions made before then are identities.
extern int renderWidth;
extern int renderHeight;

// Design to render coordinates and back; integer results truncate toward zero.
int scaleX(int x);
int scaleY(int y);
int unscaleX(int x);
int unscaleY(int y);
// A length scaled by the mean of both axes: (renderWidth + renderHeight) * l / 1120.
float scaleLength(float length);

// Sleeps the given milliseconds; 0 gives up the rest of the time slice.
void sleepMs(int ms);

// Switches the game code asks for branches that are never part of the game.
constexpr bool buildSwitchA() {
    return false;
}
constexpr bool buildSwitchB() {
    return false;
}
