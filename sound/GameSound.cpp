// Positional effects over the front-end services; effects stopped through the sound manager.
#include "sound/GameSound.h"

#include "framework/String.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FrontEndServices.h"
#include "sound/SoundManager.h"

// Turns a screen column into a pan and routes effects: plays go to the front-end services, stops
// to the sound manager, with the folder put before a single effect's name.
int soundPanAt(float x) {
    if (x == -1.0f)
        return 0;
    // At a renderWidth of 640, column 480 gives 160 * 0.3125 = 50.
    return static_cast<int>(static_cast<double>(x - static_cast<float>(renderWidth / 2)) * 0.3125);
}

void playSoundAt(const char* name, float x, bool loop) {
    playSoundEffect(name, soundPanAt(x), 0, loop, 100);
}

void stopSound(const char* name) {
    if (name == nullptr) {
        return;
    }
    soundManager.stopEffect((String("sounds\\") + name).cStr());
}

void stopAllSounds() {
    soundManager.stopAllEffects();
}
