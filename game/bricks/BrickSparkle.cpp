// Brick sparkle.
#include "game/bricks/BrickSparkle.h"

// Will place and draw glints on random bricks; until then the bricks show no glint.
void sparkleBricks(float) {}
