// Positional effects over the front-end services, and stopping effects by name.
#include "sound/GameSound.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FrontEndServices.h"

int soundPanAt(float x) {
    if (x == -1.0f)
        return 0;
    return static_cast<int>(static_cast<double>(x - static_cast<float>(renderWidth / 2)) * 0.3125);
}

void playSoundAt(const char* name, float x, bool loop) {
    playSoundEffect(name, soundPanAt(x), 0, loop, 100);
}

// Will stop the effect through the sound manager; until it exists no effect is playing.
void stopSound(const char*) {}
