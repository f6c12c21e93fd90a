// Background layers of the playfield, behind the bricks: the space-gas clouds and the star
// field drawn at the start of each play frame, and the drifting pictures (world objects on
// layer 1). Gas and stars move with the background time scale times a scroll speed that eases
// toward 5 during ZorpMode and back to 1 after it.
#pragma once

// Number of the background picture the next level's drifters show ("background\%02d.bmp").
extern int backgroundIndex;
// The gas and star speed factor and the value it eases toward.
extern float scrollSpeed;
extern float scrollTarget;

// The border image (or, on a playfield-only frame, a black playfield), then the gas and the
// stars, topped up, moved by dt x backgroundScale x scrollSpeed and drawn.
void drawBackgroundLayers(float dt, float backgroundScale);
// Puts the level's ten drifters into the world (with the drifters setting on). Unless
// keepSettings is set or the console loaded the level, the picture and its blend mode are
// chosen from the level index first.
void createBackgrounds(int keepSettings);
// Drops the gas clouds, then loads the thirteen cloud images afresh and tints them with hues
// and saturations drawn from the level index.
void loadSpaceGas(int levelIndex);
