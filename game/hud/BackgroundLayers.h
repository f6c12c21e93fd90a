// Background layers: the space-gas clouds and the star field behind the bricks, moved with
// the background time scale.
#pragma once

// Draws (and moves by dt x backgroundScale) the gas clouds and the star field.
void drawBackgroundLayers(float dt, float backgroundScale);
// Makes the background drifters of a level (keepSettings 0 at a level start).
void createBackgrounds(int keepSettings);
// Loads and tints the gas clouds of the level index.
void loadSpaceGas(int levelIndex);
