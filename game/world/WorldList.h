// The world object list: every game object of the play screen in one doubly linked list,
// ascending by layer, so that lower layers are updated and drawn first.
#pragma once

class GameObject;

// Head of the list; null when the world is empty.
extern GameObject* worldHead;
// The ball waiting for its launch; deleting that object clears it.
extern GameObject* newBall;

// Links the object in behind the last object of a strictly smaller layer (or at the head),
// so that among equal layers the newest comes first. The list owns it from then on.
void insertObject(GameObject* obj);
// Deletes the object (null is ignored), clearing newBall and moving worldHead when it is
// one of them; its destructor unlinks it.
void deleteObject(GameObject* obj);
// True when the object is found walking the list from the head.
bool isObjectAlive(const GameObject* obj);

// The object pass of the play frame: empties the ball draw queue, then for every object from
// the head updates it by the play time step t and at once either deletes it (when it reports
// itself dead), queues it for drawing after everything else (a ball), or draws it opaque.
void updateAndDrawObjects(float t);
