// The prototype animations that falling items and spark effects are copied from: global,
// alive for the whole run, never in the world list.
#pragma once

#include "game/world/AnimatedSprite.h"
#include "game/items/PowerItemType.h"

// One per PowerItemType, in that order.
extern AnimatedSprite itemPrototypes[POWER_ITEM_TYPE_COUNT];
// The three spark animations of spawnSparks (styles 4, 8 and the rest), loaded at track start.
inline constexpr int SPARK_PROTOTYPE_COUNT = 3;
extern AnimatedSprite sparkPrototypes[SPARK_PROTOTYPE_COUNT];
