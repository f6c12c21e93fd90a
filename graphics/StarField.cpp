// The star field. Its respawn rule, addStar and drawing come with the background layers; until
// then stars are neither added nor replaced, and the level start only empties and bounds it.
#include "graphics/StarField.h"

StarField starField;
