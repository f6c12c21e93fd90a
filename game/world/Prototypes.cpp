// The global prototype animations.
#include "game/world/Prototypes.h"

AnimatedSprite itemPrototypes[POWER_ITEM_TYPE_COUNT];
AnimatedSprite sparkPrototypes[SPARK_PROTOTYPE_COUNT];
