// The background layers of the playfield.
#include "game/hud/BackgroundLayers.h"

// Will move and draw the space gas and the star field; until they exist the playfield behind
// the bricks stays as the frame left it.
void drawBackgroundLayers(float, float) {}

// Will create the drifting background objects; until they exist the level has none.
void createBackgrounds(int) {}

// Will load the level's gas cloud images and spread the clouds; until then there is no gas.
void loadSpaceGas(int) {}
