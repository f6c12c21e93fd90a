// Brick sparkle: the glints that now and then run over the bricks of the playfield.
#pragma once

// Advances and draws the glints by the frame time.
void sparkleBricks(float dt);
