// First-time hints anchored at a game object's place on the screen.
#pragma once

class GameObject;

// showHint at the object's screen position: x truncated, y = render height - the object's y.
bool showHintAtObject(int family, int index, const GameObject& obj, bool onceOnly);
