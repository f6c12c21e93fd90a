// Hints at game objects.
#include "game/play/ObjectHints.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "game/world/GameObject.h"

IntVec2 hintAnchor(const GameObject& obj) {
    return IntVec2(static_cast<int>(obj.x), static_cast<int>(static_cast<float>(renderHeight) - obj.y));
}

bool showHintAtObject(int family, int index, const GameObject& obj, bool onceOnly) {
    const IntVec2 at = hintAnchor(obj);
    return showHint(family, index, at.x, at.y, onceOnly);
}
