// Ball hit responses shared beyond the ball: the saucer's destruction (balls and shots) and
// the metal shine of a touched brick.
#pragma once

class Brick;
class FlyingSaucer;

// Destroys a flying saucer for its bonus (quietly: no bonus, sound or debris), debris drifting
// at (debrisVx, debrisVy); false when it was not flying.
bool destroySaucer(FlyingSaucer* saucer, bool quiet, float debrisVx, float debrisVy);
// The clink of a metal brick (when brick sounds are on) and its shine animation at (x, y).
void showBrickShine(Brick& brick, float x, float y);
// The glass shards of a hit glass brick, falling from its centre.
void spawnGlassShards(const Brick& brick);
