// Hints at game objects.
#include "game/play/ObjectHints.h"

#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/FrameGlobals.h"
#include "game/world/GameObject.h"

// Converts between the world's y, which grows upward, and the screen's y, which grows downward, to
// place hints at objects and to test the mouse against an object's centred box.
IntVec2 hintAnchor(const GameObject& obj) {
    return IntVec2(static_cast<int>(obj.x), static_cast<int>(static_cast<float>(renderHeight) - obj.y));
}

bool showHintAtObject(int family, int index, const GameObject& obj, bool onceOnly) {
    const IntVec2 at = hintAnchor(obj);
    return showHint(family, index, at.x, at.y, onceOnly);
}

bool isMouseOver(const GameObject* obj) {
    if (obj == nullptr)
        return false;
    const int my = renderHeight - mouseY;
    const float halfW = obj->width * 0.5f;
    const float halfH = obj->height * 0.5f;
    // Both edges are truncated: x = 100 with width 25 gives 87 and 112, so columns 87 to 111
    // count.
    return static_cast<int>(obj->x - halfW) <= mouseX && mouseX < static_cast<int>(obj->x + halfW) &&
           static_cast<int>(obj->y - halfH) <= my && my < static_cast<int>(obj->y + halfH);
}
