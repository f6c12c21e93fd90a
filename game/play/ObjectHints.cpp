// Hints at game objects.
#include "game/play/ObjectHints.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "game/world/GameObject.h"

bool showHintAtObject(int family, int index, const GameObject& obj, bool onceOnly) {
    return showHint(family, index, static_cast<int>(obj.x),
                    static_cast<int>(static_cast<float>(renderHeight) - obj.y), onceOnly);
}
