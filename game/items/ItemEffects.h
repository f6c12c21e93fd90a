// Power item effects: what catching each falling item does, and the effects on the balls.
#pragma once

class Bat;
class GameObject;

// The effect of the caught item (its subtype is its PowerItemType) on the bat, the balls,
// the tanks and the score.
void applyItemEffect(Bat& bat, GameObject& item);
// For ITEM_BALL_FASTER, ITEM_BALL_SLOWER, ITEM_MULTIBALL, ITEM_MAD_BALL and ITEM_ELECTRIC_BALL:
// applies to every ball of the world; other types do nothing.
void applyBallItem(int type);
