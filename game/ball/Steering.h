// Play-screen steering: the mouse moves the bat relatively (and launches), the joystick sets
// its speed; and the helpers that empty the world.
#pragma once

class GameObject;
struct MouseState;

// Every mouse event of the play screen the front end does not consume itself; it keeps the
// button flags leftMouseHeld and rightMouseHeld (game/PlayKeys.h). False, except true after
// the editor's load question was answered No.
bool onPlayMouse(const MouseState& mouse);
// Every joystick move message, with the raw X position; true when it steered.
bool steerBatWithJoystick(int joystickX);

// Deletes every world object from the head on and clears the world pointers and the six HUD
// images.
void deleteAllObjects();
// The first world object of the kind, or null.
GameObject* findObjectOfKind(int kind);
// Deletes every falling item.
void deleteAllItems();
// Deletes every object of the kind, each with a spark burst when withBurst.
void deleteObjectsOfKind(int kind, bool withBurst);
// Every ball, or every brick, bursts its current image into debris in place.
void burstObjectsOfKind(int kind);
