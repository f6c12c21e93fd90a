// Design-to-render scaling over the render surface size, and sleeping.
#include "framework/VirtualResolution.h"

#include "platform/Clock.h"

int renderWidth = 640;
int renderHeight = 480;

// Products are formed in 64 bits so that large coordinates cannot overflow before the
// division; the results are the same as the int arithmetic for every on-screen value.
int scaleX(int x) {
    return static_cast<int>(static_cast<long long>(x) * renderWidth / 640);
}

int scaleY(int y) {
    return static_cast<int>(static_cast<long long>(y) * renderHeight / 480);
}

// A render size of 0 (no display yet) maps everything to 0 instead of dividing by zero.
int unscaleX(int x) {
    return renderWidth == 0 ? 0 : static_cast<int>(static_cast<long long>(x) * 640 / renderWidth);
}

int unscaleY(int y) {
    return renderHeight == 0 ? 0 : static_cast<int>(static_cast<long long>(y) * 480 / renderHeight);
}

float scaleLength(float length) {
    return static_cast<float>(renderWidth + renderHeight) * length * (1.0f / 1120.0f);
}

void sleepMs(int ms) {
    platform::Sleep(ms > 0 ? static_cast<uint32_t>(ms) : 0);
}
