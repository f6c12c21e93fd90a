// First-time hints anchored at a game object's place on the screen, and whether the mouse
// points at an object.
#pragma once

#include "framework/Vec2.h"

class GameObject;

// The object's screen position: x truncated, y = render height - the object's y, truncated.
IntVec2 hintAnchor(const GameObject& obj);
// showHint at the object's screen position.
bool showHintAtObject(int family, int index, const GameObject& obj, bool onceOnly);
// Whether the last mouse position (mouseX, mouseY) lies in the object's box on the screen
// (left and bottom edges in, right and top out); false for no object.
bool isMouseOver(const GameObject* obj);
