// Power item effects.
#include "game/items/ItemEffects.h"

// Will apply the item type's effect (speeds, pad sizes, energy, weapons, points, streaks);
// until the effects exist a caught item only counts.
void applyItemEffect(Bat&, GameObject&) {}

// Will speed up, slow down, copy, madden or electrify every ball; until then no ball changes.
void applyBallItem(int) {}
